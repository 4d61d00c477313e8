/* The product's names and version, fixed when the program is built. Plain
   macros, so the resource compiler reads the same values as the C++ code:
   the catalogue's product names and the executable's version information
   come from here and nowhere else. */
#pragma once

#define KX_PRODUCT_NAME "Calderion"
#define KX_PRODUCT_DISPLAY_NAME "Calderion 6" /* the name with its edition number */
#define KX_COMPANY_NAME "Norvelcast"
#define KX_FILE_DESCRIPTION "Calderion 6 Setup"
/* The stub's own mark in its version information: the builder takes a stub
   that carries it, and no other program, as an installer's stub. */
#define KX_STUB_INTERNAL_NAME "kxstub"

#define KX_VERSION_MAJOR 6
#define KX_VERSION_MINOR 0
#define KX_VERSION_PATCH 1
#define KX_VERSION_BUILD 0
#define KX_VERSION_TEXT "6.0.1.0" /* the four numbers above, as text */
