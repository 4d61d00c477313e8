#include "i18n/translation_intl.h"

// Last, so its macros touch nothing above.
#include <libintl.h>

// Not in libintl.h, but the counter that libintl's manual tells programs to
// bump when they change the language at run time.
extern "C" int _nl_msg_cat_cntr;

namespace kx::intl {

// Our texts are 8-bit Windows-1252 strings. glibc converts catalogue texts to
// this codeset; the Windows libintl, built without iconv, hands them over as
// stored, so catalogues are written in Windows-1252.
static const char kCodeset[] = "CP1252";

void BindDomain(const std::string& domain, const std::string& directory) {
  if (domain.empty()) return;
  const char* bound = bindtextdomain(domain.c_str(), nullptr);
  if (bound && directory == bound) return;
  bindtextdomain(domain.c_str(), directory.c_str());
  bind_textdomain_codeset(domain.c_str(), kCodeset);
}

void SetDefaultDomain(const std::string& domain) { textdomain(domain.c_str()); }

std::string Lookup(const std::string& domain, const std::string& msgid) {
  return dgettext(domain.c_str(), msgid.c_str());
}

void ForgetLookups() { ++_nl_msg_cat_cntr; }

}  // namespace kx::intl
