// The environment every test binary runs in, set before any test starts, whether
// CTest or a developer starts the binary: SDL without a display or a sound card
// (the offscreen video driver on Mesa's software renderer, the dummy audio driver).
// A value already set wins, so a developer can still point a run at a real display.
//
// Each test process also gets a temporary folder of its own (TMPDIR and gtest's
// TEST_TMPDIR, removed at exit): tests that name fixed files under the temporary
// folder then never meet another run's, from a parallel CTest or another checkout.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string& OwnTemporaryFolder() {
  static std::string folder;
  return folder;
}

const bool kEnvironmentSet = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
  ::setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "tilerush-tests-XXXXXX").string();
  if (!ec && ::mkdtemp(pattern.data()) != nullptr) {
    OwnTemporaryFolder() = pattern;
    ::setenv("TMPDIR", pattern.c_str(), /*overwrite=*/1);
    ::setenv("TEST_TMPDIR", (pattern + "/").c_str(), /*overwrite=*/1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::permissions(OwnTemporaryFolder(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
      std::filesystem::remove_all(OwnTemporaryFolder(), ignored);
    });
  }
  return true;
}();

}  // namespace
