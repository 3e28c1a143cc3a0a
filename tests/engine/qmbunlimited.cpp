// Runs the program named by QMB_REAL_PROGRAM with this program's arguments, after lifting the
// file size limit the test set for itself, so that only the writer's own files are limited.
#include <cstdlib>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* program = std::getenv("QMB_REAL_PROGRAM");
    if (program == nullptr) {
        return -1;
    }
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<char*> args{const_cast<char*>(program)};
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    execv(program, args.data());
    return -1;
}
