// stb's implementations for the browser build. The desktop links Debian's libstb,
// which carries them; Emscripten has no such library, so they are compiled here
// once. The game reads PNG pictures only and writes PNG screenshots.
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
