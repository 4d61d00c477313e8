// The build's language, alone in its file: each stub links this file built
// for its own language (i18n/CMakeLists.txt).
#include "i18n/build_settings.h"

#ifndef KX_LANGUAGE_CODE
#define KX_LANGUAGE_CODE "it"
#endif

namespace kx {

const std::string_view LanguageCode = KX_LANGUAGE_CODE;

}  // namespace kx
