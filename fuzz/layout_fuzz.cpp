// A screen layout: built into UI objects (faults go to the report) and taken down.

#include "content/layout_loader.h"
#include "content/report.h"
#include "fuzz_support.h"
#include "platform/scene/scene.h"

namespace {
engine::Scene& TheScene() {
  // Built on the first call, which LLVMFuzzerInitialize makes, so creating the scene is not part
  // of any input's run. All inputs share it.
  static engine::Scene scene;
  return scene;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  (void)TheScene();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Scene& scene = TheScene();
  tilerush::fuzz::ReadParsed(tilerush::fuzz::Text(data, size), [&](const tilerush::content::Json& j) {
    tilerush::content::Report report;
    engine::GameObject* root = tilerush::content::BuildLayoutDocument(scene, tilerush::fuzz::StarterData(), j,
                                                                      "layouts/fuzz.json", nullptr, report);
    // Removes what this input built, so objects do not pile up in the shared scene from run to
    // run. The root may be null, and then there is nothing to remove.
    if (root != nullptr) scene.DestroyImmediate(*root);
  });
  return 0;
}
