// Started by the launch tests: writes its working folder and then its
// arguments, one a line, to the file named by TARVO_PROBE_OUT (a line feed
// or backslash in an argument written as \n or \\, so each stays one line). The lines go to
// a temporary file that is renamed at the end, so the test never reads half.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("TARVO_PROBE_OUT");
    if (!out) {
        return 2;
    }
    const std::string temporary = std::string(out) + ".part";
    {
        std::ofstream file(temporary, std::ios::binary);
        file << std::filesystem::current_path().string() << '\n';
        for (int i = 1; i < argc; ++i) {
            for (const char* c = argv[i]; *c != '\0'; ++c) {
                if (*c == '\n') {
                    file << "\\n";
                } else if (*c == '\\') {
                    file << "\\\\";
                } else {
                    file << *c;
                }
            }
            file << '\n';
        }
        if (!file) {
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, out, error);
    return error ? 1 : 0;
}
