/*
 * Reports the process's peak resident memory in MiB, from the peak working set on Windows and from
 * getrusage elsewhere.
 */
#include "test_support.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace twostar::test {

double peakRssMiB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Dividing by 1024 only once treats ru_maxrss as a count of KiB.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

}  // namespace twostar::test
