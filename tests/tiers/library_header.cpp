// Built only by the IncludeDirection.Compiler test: a game file that reaches for a
// library only the platform layer may use. The game's tiers do not see its headers.
#include <imgui.h>
