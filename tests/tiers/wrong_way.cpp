// Built only by the IncludeDirection.Compiler test: a toolkit file that reaches up to
// the scenes. The toolkit's include root does not hold scenes/, so this must not compile.
#include "scenes/race_runner.h"
