// Does one fault the sanitizers catch, named by its argument, with rotraid's sanitizer
// defaults linked in: "heap" reads past a heap block, "overflow" overflows a signed int.
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) return 0;
  volatile int index = 4;
  if (std::strcmp(argv[1], "heap") == 0) {
    std::vector<int> four(4, 1);
    return four.data()[index];
  }
  if (std::strcmp(argv[1], "overflow") == 0) {
    volatile int big = INT_MAX;
    std::printf("%d\n", big + index);
  }
  return 0;
}
