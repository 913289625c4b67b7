# Third-party libraries, all from Debian packages (scripts/install-deps.sh).
# Each comes in as an imported target; headers are SYSTEM so that their
# warnings stay out of ours.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem thread graph)
find_package(SFML 2.5 REQUIRED COMPONENTS graphics window system audio)
find_package(OpenGL REQUIRED)

pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(BOX2D REQUIRED IMPORTED_TARGET box2d)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
