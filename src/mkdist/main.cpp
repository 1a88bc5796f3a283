// mkdist: checks and builds distributions of the installer. The command
// line: a verb, its options and its paths.
#include "build.h"
#include "checkverb.h"
#include "codepage.h"
#include "files.h"
#include "onefile.h"
#include "pack.h"

// The usage text goes to stderr with every error and to stdout for --help.
static const char szUsage[] =
    "usage: mkdist check [--medium DIR\\] PATH\n"
    "       mkdist build SOURCE OUT --application NAME --title TEXT [--directory DIR]\n"
    "                    [--group FILE.GRP] [--bitmap FILE] [--installer NAME.EXE]\n"
    "                    [--link 'NAME.lnk=%\\TARGET,DESCRIPTION,ICON,INDEX']...\n"
    "                    [--no-removal] [--medium DIR\\]\n"
    "                    [--one-file FILE.EXE [--sign 'COMMAND %1'] [--stub STUB.EXE]]\n"
    "       mkdist pack [--sign 'COMMAND %1'] [--stub STUB.EXE] [--medium DIR\\] FOLDER FILE.EXE\n"
    "       mkdist --version\n";

static int Usage(const char *problem)
{
    // A null problem prints the usage text alone, as when no verb is given.
    if (problem)
        Print(stderr, "mkdist: %s\n", problem);
    Print(stderr, "%s", szUsage);
    // Returning EXIT_USAGE lets callers write return Usage(...) directly.
    return EXIT_USAGE;
}

// The installer's folder on the target machine, in its code page, with the
// backslash that ends a folder.
static bool Medium(const std::string &utf8, std::string *medium)
{
    std::string bad;
    // The value is refused when it does not convert to code page 1252 or comes out empty.
    if (!Utf8ToCp1252(utf8, medium, &bad) || medium->empty())
        return false;
    if (medium->back() != '\\')
        medium->push_back('\\');
    // "B:" becomes "B:\". The limit counts the added backslash, so at most 259 characters pass.
    return medium->size() < 260;
}

// Takes the value of an option; false when it is missing or given twice.
static bool TakeValue(int argc, char **argv, int *i, std::string *value, bool *given)
{
    // The value is simply the next argument, whatever it looks like, so "--title --x" takes "--x"
    // as the title. On success *i points at the value, and the caller's loop steps past it.
    if (*i + 1 >= argc || *given)
        return false;
    *value = argv[++*i];
    *given = true;
    return true;
}

// An option of a verb that takes one text, given at most once.
struct TextOption {
    const char *name;
    std::string *value;
    bool given;
};

// Takes argv[*i] when it names one of options: 1 taken, 0 not one of
// them, -1 without its value or given twice.
template <size_t N>
static int TakeTextOption(int argc, char **argv, int *i, TextOption (&options)[N])
{
    for (TextOption &option : options)
        if (std::string(argv[*i]) == option.name)
            return TakeValue(argc, argv, i, option.value, &option.given) ? 1 : -1;
    return 0;
}

// Reads a verb's arguments after its name: its one-text options, those
// that `other` knows (it returns whether it took the argument) and the
// paths. The exit status of a wrong line, else -1.
template <size_t N, typename Other>
static int ReadArguments(int argc, char **argv, TextOption (&texts)[N],
                         std::vector<std::string> *paths, Other other)
{
    // The loop starts at 2 because argv[0] is the program and argv[1] the verb. Each argument is
    // tried as a text option, then by other, then refused if it starts with "--"; anything left is
    // kept as a path.
    for (int i = 2; i < argc; i++) {
        std::string arg = argv[i];
        int taken = TakeTextOption(argc, argv, &i, texts);
        if (taken < 0)
            return Usage((arg + " needs one value, given once").c_str());
        if (taken > 0 || other(arg, &i))
            continue;
        if (arg.compare(0, 2, "--") == 0)
            return Usage(("unknown option " + arg).c_str());
        paths->push_back(arg);
    }
    // -1 tells the caller that the whole line was read; on the first error the status from Usage
    // is returned instead.
    return -1;
}

static int Check(int argc, char **argv)
{
    // check reads its line itself because it has one option and one path. The medium defaults to
    // "A:\".
    std::string medium = "A:\\", path;
    bool mediumGiven = false, pathGiven = false;
    for (int i = 2; i < argc; i++) {
        std::string arg = argv[i];
        std::string value;
        if (arg == "--medium") {
            if (!TakeValue(argc, argv, &i, &value, &mediumGiven) || !Medium(value, &medium))
                return Usage("--medium needs one folder, as DIR\\, shorter than 260 characters");
        } else if (arg.compare(0, 2, "--") == 0 || pathGiven) {
            return Usage(("unexpected argument " + arg).c_str());
        } else {
            path = arg;
            pathGiven = true;
        }
    }
    if (!pathGiven)
        return Usage("check needs a PATH");
    // A regular file starting with "MZ" is checked as a one-file distribution; anything else is
    // checked as a folder.
    if (LooksPacked(path))
        return RunCheckPacked(path, medium);
    return RunCheck(path, medium);
}

static int Build(int argc, char **argv)
{
    BuildOptions options;
    options.medium = "A:\\";
    // medium stays empty unless --medium is given, so that the default "A:\" in options stays in
    // place.
    std::string medium;
    PackOptions pack;
    std::vector<std::string> paths;
    TextOption texts[] = {
        {"--application", &options.application, false}, {"--title", &options.title, false},
        {"--directory", &options.directory, false},     {"--group", &options.group, false},
        {"--bitmap", &options.bitmap, false},           {"--installer", &options.installer, false},
        {"--medium", &medium, false},                   {"--one-file", &pack.out, false},
        {"--sign", &pack.sign, false},                  {"--stub", &pack.stub, false},
    };
    bool linkValueMissing = false;
    // --link may be given many times, so it is handled here rather than as a TextOption. A --link
    // at the end only sets linkValueMissing, which is reported after the loop because the lambda
    // cannot return a status.
    int status = ReadArguments(argc, argv, texts, &paths, [&](const std::string &arg, int *i) {
        if (arg == "--link" && *i + 1 < argc)
            options.links.push_back(argv[++*i]);
        else if (arg == "--link")
            linkValueMissing = true;
        else if (arg == "--no-removal")
            options.removal = false;
        else
            return false;
        return true;
    });
    if (status >= 0)
        return status;
    if (linkValueMissing)
        return Usage("--link needs one value");
    if (paths.size() != 2)
        return Usage("build needs SOURCE and OUT");
    if (options.application.empty() || options.title.empty())
        return Usage("build needs --application and --title");
    if (!medium.empty() && !Medium(medium, &options.medium))
        return Usage("--medium needs one folder, as DIR\\, shorter than 260 characters");
    // --sign and --stub only shape one-file packing, so they need --one-file.
    if (pack.out.empty() && (!pack.sign.empty() || !pack.stub.empty()))
        return Usage("--sign and --stub go with --one-file");
    if (!pack.sign.empty() && pack.sign.find("%1") == std::string::npos)
        return Usage("--sign needs a command with %1 for the file's path");
    options.source = paths[0];
    options.out = paths[1];
    // Packing runs only after a clean build and only with --one-file. It packs the folder just
    // built, with the same medium.
    status = RunBuild(options, ToolFolders());
    if (status != EXIT_CLEAN || pack.out.empty())
        return status;
    pack.folder = options.out;
    pack.medium = options.medium;
    pack.checked = true;
    return RunPack(pack, ToolFolders());
}

static int Pack(int argc, char **argv)
{
    PackOptions options;
    options.medium = "A:\\";
    std::string medium;
    std::vector<std::string> paths;
    TextOption texts[] = {
        {"--sign", &options.sign, false}, {"--stub", &options.stub, false},
        {"--medium", &medium, false},
    };
    int status = ReadArguments(argc, argv, texts, &paths, [](const std::string &, int *) {
        return false;
    });
    if (status >= 0)
        return status;
    if (paths.size() != 2)
        return Usage("pack needs FOLDER and FILE.EXE");
    if (!medium.empty() && !Medium(medium, &options.medium))
        return Usage("--medium needs one folder, as DIR\\, shorter than 260 characters");
    // The test uses given rather than emptiness, so an empty --sign value is refused as well.
    if (texts[0].given && options.sign.find("%1") == std::string::npos)
        return Usage("--sign needs a command with %1 for the file's path");
    options.folder = paths[0];
    options.out = paths[1];
    return RunPack(options, ToolFolders());
}

int main(int argc, char **argv)
{
    // The arguments in UTF-8 on every host (Windows gives them again from
    // its UTF-16 command line).
    std::vector<std::string> arguments = Arguments(argc, argv);
    // utf8 holds pointers into the strings of arguments, which live until main returns. The
    // nullptr is added because argv[argc] is null.
    std::vector<char *> utf8;
    for (std::string &argument : arguments)
        utf8.push_back(&argument[0]);
    utf8.push_back(nullptr);
    argc = static_cast<int>(arguments.size());
    argv = utf8.data();
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "check")
        return Check(argc, argv);
    if (verb == "build")
        return Build(argc, argv);
    if (verb == "pack")
        return Pack(argc, argv);
    if (verb == "--version") {
        Print(stdout, "mkdist %s\n", MKDIST_VERSION);
        return EXIT_CLEAN;
    }
    if (verb == "--help" || verb == "-h") {
        Print(stdout, "%s", szUsage);
        return EXIT_CLEAN;
    }
    // With no verb only the usage text is printed; an unknown verb is named first.
    return Usage(verb.empty() ? nullptr : ("unknown verb " + verb).c_str());
}
