// The few GNU gettext (libintl) calls the translation service makes. This is
// the only place that includes libintl.h: on Windows it redefines printf,
// sprintf and setlocale as macros, which must not reach other code.
#pragma once

#include <string>

namespace kx::intl {

// Binds `domain` to `directory` unless it is bound there already, with its
// texts delivered as Windows-1252 bytes. An empty domain cannot be bound.
void BindDomain(const std::string& domain, const std::string& directory);

// The domain that lookups without a domain use (textdomain).
void SetDefaultDomain(const std::string& domain);

// The translation of `msgid` in `domain` for the language libintl currently
// sees, or `msgid` itself when there is none.
std::string Lookup(const std::string& domain, const std::string& msgid);

// libintl caches lookups by domain and text only, not by language; after the
// language may have changed the cache must be dropped.
void ForgetLookups();

}  // namespace kx::intl
