#pragma once
// Json: the document type of the data files, by name only, for the headers that
// declare readers of it; json_values.h reads it.

#include "toolkit/data/json_fwd.h"

namespace tilerush::content {

using Json = toolkit::OrderedJson;

}  // namespace tilerush::content
