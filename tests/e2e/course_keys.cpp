// Prints the keys that type the drill of a course stage drawn from a seed, one
// suggested spelling after the other, for the end-to-end run of the course:
//   course_keys <stage> <seed>
#include "drill/romaji_course.h"
#include "drill/romaji_judge.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const QString drill = pelko::course::makeStageDrill(std::atoi(argv[1]), std::uint32_t(std::strtoul(argv[2], nullptr, 10)));
    if (drill.isEmpty())
        return 1;
    std::puts(pelko::romaji::suggestedSpelling(drill).c_str());
    return 0;
}
