// Built only by the IncludeDirection.Compiler test: the core reaching for FreeType,
// whose headers only the platform's text drawing sees.
#include <ft2build.h>
