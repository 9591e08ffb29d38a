#pragma once
// The JSON document type by name only, for headers that declare how a record is
// written and read (`to_json(OrderedJson&, const T&)`, `ReadJson(const OrderedJson&,
// T&)`) without defining it: nlohmann's forward declarations cost a few lines where
// the whole library costs some seventy thousand. The files that read or write a
// document include json_read.h.

#include <nlohmann/json_fwd.hpp>

namespace toolkit {

using OrderedJson = nlohmann::ordered_json;

}  // namespace toolkit
