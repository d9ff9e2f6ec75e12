// Backups are files past 2 GiB and dates past 2038: a 32-bit build must be made with 64-bit file
// offsets and times (CMakeLists.txt asks for them), or stat and readdir fail on such files.
#include <sys/types.h>

#include <cstdint>
#include <ctime>

#ifdef __linux__
static_assert(sizeof(off_t) == sizeof(std::int64_t), "build with -D_FILE_OFFSET_BITS=64");
static_assert(sizeof(ino_t) == sizeof(std::uint64_t), "build with -D_FILE_OFFSET_BITS=64");
static_assert(sizeof(time_t) == sizeof(std::int64_t), "build with -D_TIME_BITS=64");
#endif
