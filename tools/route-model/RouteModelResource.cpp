// The library that carries the route model this build made into a program
// as the resource ":/vorn-trevani/route-model.bin". The resource itself is
// compiled from the generated file (see CMakeLists.txt); a static library
// needs one source of its own.
namespace vorn {
// Marks the program as carrying the route model.
extern const bool routeModelResourceLinked = true;
}
