#pragma once
// Values that cross the bridge to the Android (Java) side, boxed with their
// exact Java type: a call made with an `int` where the method takes a `long`
// does not match, exactly as on the device.
//
//   JavaHandle       a reference to a Java object or class (id 0 = null)
//   JavaValue        void, boolean, int, long, float, double, String, long[],
//                    int[] or an object
//   InternName(n)    the one shared, immutable copy of a class or member name
//   JavaTypeName(v)  "int", "long", "long[]", the class name of an object ...
//   Describe(v)      the type and value, as call records show them: "long 25"
//   AndroidJavaException   what the Java side throws, carried to the caller

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::android {

/// The process-wide copy of `name`, made on first use and kept for good: handles
/// and records point at it, so passing them around copies no text.
const std::string& InternName(std::string_view name);

struct JavaHandle {
  uint64_t id = 0;                    ///< 0 is Java's null
  const std::string* name = nullptr;  ///< interned class name (InternName); null reads ""
  bool isClass = false;
  uint32_t slot = 0;        ///< the back-end's own index of the reference
  uint32_t generation = 0;  ///< and the back-end's check that the slot still holds it
  /// The Java class of the object, or the class itself.
  const std::string& ClassName() const;
  explicit operator bool() const { return id != 0; }
  bool operator==(const JavaHandle& o) const { return id == o.id; }
};

using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::vector<int64_t>, std::vector<int32_t>, JavaHandle>;

/// The Java type of a value: "void", "boolean", "int", "long", "float", "double",
/// "String", "long[]", "int[]", an object's class name, or "null".
std::string_view JavaTypeName(const JavaValue& value);
/// Type and value: "long 25", "String \"vibrator\"", "long[] {0, 25}", "android.os.Vibrator#3".
std::string Describe(const JavaValue& value);

/// An exception raised on the Java side (class not found, no such method, bad
/// argument ...), with the Java exception's name leading its message.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine::android
