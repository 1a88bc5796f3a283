// The pack verb: every file of a distribution folder in one solid LZMA
// stream behind the stub. The output depends only on the files' bytes,
// names, times and attributes: the same on Linux and Windows, whatever the
// date.
#include "pack.h"
#include "onefile.h"
#include "checkverb.h"
#include "codepage.h"
#include "files.h"
#include "packhost.h"
#include "payload.h"
#include "scriptnames.h"

#include "LzmaEnc.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// The stub's file name, looked for in each tool folder in turn when the options name no stub.
static const char szStub[] = "Stub.exe";

// One file of the folder, in the order of the stream.
struct PackedFile {
    // Where the file is read on this host, and the path named in every message about it.
    std::string hostPath;
    std::string name;              // on the medium: code page 1252, "\" between parts
    // The size listed in the table; for a signed program it becomes the signed copy's size, and
    // ReadFiles refuses bytes of any other length.
    uint64_t size = 0, writeTime = 0;
    uint32_t attributes = 0;
    std::string signedBytes;       // a program's signed copy, packed instead
    // When set, ReadFiles takes signedBytes and never reads hostPath, so the folder's own program
    // stays unsigned.
    bool isSigned = false;
};

static void Error(const std::string &text)
{
    Print(stderr, "mkdist: error: %s\n", text.c_str());
}

// Every file below folder; false (said) on a link, a device or a name that
// code page 1252 cannot hold.
static bool Collect(const std::string &folder, const std::string &prefix,
                    std::vector<PackedFile> *files)
{
    std::vector<std::string> names;
    // The listing order does not matter: Order sorts the whole list afterwards.
    if (!ListFolder(folder, &names)) {
        Error("cannot read " + folder + ": " + strerror(errno));
        return false;
    }
    for (const std::string &name : names) {
        std::string host = JoinHost(folder, name), cp1252, bad;
        HostEntry entry;
        if (!Inspect(host, false, &entry)) {
            Error("cannot read " + host + ": " + strerror(errno));
            return false;
        }
        // Folder names are converted too, since each becomes part of the prefix of every file
        // below it.
        if (!Utf8ToCp1252(name, &cp1252, &bad)) {
            Error(host + ": \"" + bad + "\" has no place in code page 1252");
            return false;
        }
        if (entry.link || entry.kind == FileFacts::OTHER) {
            Error(host + " is not a plain file or folder: pack takes none");
            return false;
        }
        if (entry.kind == FileFacts::FOLDER) {
            // The prefix grows by the folder's name and a backslash: folder "Data" holding "a.txt"
            // lists "Data\a.txt". An empty folder adds no entry.
            if (!Collect(host, prefix + cp1252 + "\\", files))
                return false;
            continue;
        }
        PackedFile file;
        file.hostPath = host;
        file.name = prefix + cp1252;
        file.size = static_cast<uint64_t>(entry.size);
        if (!FileStamp(host, &file.writeTime, &file.attributes)) {
            Error("cannot read " + host + ": " + strerror(errno));
            return false;
        }
        files->push_back(file);
    }
    return true;
}

// The one installer the stub starts (NAME.EXE beside NAME.INF at the top)
// first; then by extension and name, which puts like with like for the
// compressor; the order is the bytes', the same on every host.
static bool Order(std::vector<PackedFile> *files)
{
    // installer starts out of range but is used only after exactly one match has set it.
    size_t installer = files->size(), count = 0;
    for (size_t i = 0; i < files->size(); i++) {
        std::string upper = UpperCp1252((*files)[i].name);
        // Only names at the top (no backslash) ending in .EXE can be the installer.
        if (upper.find('\\') != std::string::npos || !HasExtension(upper, ".EXE"))
            continue;
        // Cuts the four bytes of ".EXE" and adds ".INF": "SETUP.EXE" looks for "SETUP.INF",
        // upper-cased on both sides. Two names that differ only in case both match and count
        // twice.
        std::string script = upper.substr(0, upper.size() - 4) + ".INF";
        for (const PackedFile &other : *files)
            if (UpperCp1252(other.name) == script) {
                installer = i;
                count++;
            }
    }
    if (count != 1) {
        Error(count == 0 ? "no installer (NAME.EXE beside NAME.INF) to start"
                         : "more than one installer (NAME.EXE beside NAME.INF): the one file "
                           "starts only one");
        return false;
    }
    // Index 0 is the installer from here on; SignPrograms relies on that.
    std::swap((*files)[0], (*files)[installer]);
    auto key = [](const PackedFile &f) {
        std::string upper = UpperCp1252(f.name);
        // If the last of these is a backslash, the last part has no dot: "A.B\FILE" has no
        // extension.
        size_t dot = upper.find_last_of(".\\");
        std::string extension = dot != std::string::npos && upper[dot] == '.'
                                    ? upper.substr(dot) : std::string();
        // The '\0' ends the extension below any byte, so ".H" files all sort before ".HTM" files
        // instead of mixing with them; files with no extension come first.
        return extension + '\0' + upper;
    };
    // Sorting from the second entry keeps the installer first.
    std::sort(files->begin() + 1, files->end(),
              [&](const PackedFile &a, const PackedFile &b) { return key(a) < key(b); });
    return true;
}

// Replaces %1 with path.
static std::string Command(const std::string &pattern, const std::string &path)
{
    std::string command;
    for (size_t i = 0; i < pattern.size(); i++) {
        // Every "%1" is replaced; any other '%' is copied. "sign %1" with "a.exe" gives "sign
        // a.exe".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '1') {
            command += path;
            i++;
        } else {
            command += pattern[i];
        }
    }
    return command;
}

// Runs the signing command on path; fails when it fails or leaves the file
// as it was. signedBytes: the file after it.
static bool Sign(const std::string &pattern, const std::string &path, std::string *signedBytes)
{
    // The bytes before are kept to tell whether the command changed the file.
    std::string before;
    if (!ReadWholeFile(path, &before)) {
        Error("cannot read " + path + ": " + strerror(errno));
        return false;
    }
    Print(stdout, "mkdist: signing %s\n", path.c_str());
    int status = RunShell(Command(pattern, path));
    if (status != 0) {
        // A negative status comes from RunShell when the command could not be run to a normal
        // exit.
        Error("the signing command failed on " + path +
              (status < 0 ? std::string(": it could not be run")
                          : " (exit status " + std::to_string(status) + ")"));
        return false;
    }
    if (!ReadWholeFile(path, signedBytes)) {
        Error("cannot read " + path + " after signing: " + strerror(errno));
        return false;
    }
    if (*signedBytes == before) {
        Error("the signing command left " + path + " unchanged");
        return false;
    }
    return true;
}

// The installer and the uninstaller signed as copies beside the output:
// the folder itself is left as it is.
static bool SignPrograms(const PackOptions &options, std::vector<PackedFile> *files)
{
    for (size_t i = 0; i < files->size(); i++) {
        PackedFile &file = (*files)[i];
        // The installer at index 0 and any file whose whole upper-cased name equals
        // SCRIPT_UNINSTALLER, at any depth.
        if (i != 0 && UpperCp1252(file.name) != SCRIPT_UNINSTALLER)
            continue;
        // The index keeps copies apart and the name ends in .exe: out "dist.exe" and index 0 give
        // "dist.exe.sign0.exe".
        std::string bytes, copy = options.out + ".sign" + std::to_string(i) + ".exe";
        bool done = ReadWholeFile(file.hostPath, &bytes) && WriteWholeFile(copy, bytes);
        if (!done)
            Error("cannot copy " + file.hostPath + " to " + copy + ": " + strerror(errno));
        done = done && Sign(options.sign, copy, &file.signedBytes);
        // The copy is removed whether signing worked or not; only its bytes are kept.
        RemoveFile(copy);
        if (!done)
            return false;
        file.isSigned = true;
        // The listed size becomes the signed size, so the total and the table count the bytes
        // actually packed.
        file.size = file.signedBytes.size();
    }
    return true;
}

// The encoder's input: the files one after another, each read whole when
// its turn comes and held to the size listed for it.
struct FileStream {
    // base comes first, so the pointer the encoder passes back to ReadFiles is this whole struct.
    ISeqInStream base;
    const std::vector<PackedFile> *files;
    // next is the next file to load, bytes the file being read, at the read position within it.
    size_t next = 0;
    std::string bytes;
    size_t at = 0;
    // Set when ReadFiles fails, and shown instead of the encoder's bare code.
    std::string failure;
};

static SRes ReadFiles(void *p, void *buf, size_t *size)
{
    FileStream *in = static_cast<FileStream *>(p);
    // A loop, not a test: an empty file leaves at equal to the size, so the next file loads at
    // once. Only after the last file does a call return zero bytes, which ends the stream.
    while (in->at == in->bytes.size() && in->next < in->files->size()) {
        const PackedFile &file = (*in->files)[in->next++];
        if (file.isSigned) {
            in->bytes = file.signedBytes;
        } else if (!ReadWholeFile(file.hostPath, &in->bytes)) {
            in->failure = "cannot read " + file.hostPath + ": " + strerror(errno);
            return SZ_ERROR_READ;
        }
        // A file that grew or shrank since Collect would no longer match the size already written
        // in the table.
        if (in->bytes.size() != file.size) {
            in->failure = file.hostPath + " changed while it was packed";
            return SZ_ERROR_READ;
        }
        in->at = 0;
    }
    size_t n = std::min(*size, in->bytes.size() - in->at);
    memcpy(buf, in->bytes.data() + in->at, n);
    in->at += n;
    *size = n;
    return SZ_OK;
}

struct StringOut {
    ISeqOutStream base;
    std::string *bytes;
};

// Appending to a string never writes short, so the whole size is reported.
static size_t WriteString(void *p, const void *buf, size_t size)
{
    static_cast<StringOut *>(p)->bytes->append(static_cast<const char *>(buf), size);
    return size;
}

// The share of bytes compressed, on one line, on a terminal only.
struct Progress {
    ICompressProgress base;
    // total is the bytes to compress; shown is the last share printed, -1 until one is.
    uint64_t total;
    int shown;
};

static SRes ShowProgress(void *p, UInt64 inSize, UInt64)
{
    Progress *progress = static_cast<Progress *>(p);
    // With no bytes at all the share is 100; 30 of 120 bytes gives 25.
    int share = progress->total ? static_cast<int>(inSize * 100 / progress->total) : 100;
    if (share != progress->shown) {
        progress->shown = share;
        std::string shown = std::to_string(share);
        // Padded to three places, "7" becomes "  7", so each line fully overwrites the one before
        // after the "\r".
        shown.insert(0, shown.size() < 3 ? 3 - shown.size() : 0, ' ');
        fputs(("\rmkdist: packing " + shown + " %").c_str(), stdout);
        fflush(stdout);
    }
    return SZ_OK;
}

static void *Allocate(void *, size_t size)
{
    return malloc(size);
}

static void Release(void *, void *address)
{
    free(address);
}

static ISzAlloc gAlloc = { Allocate, Release };

// One solid stream at the encoder's level 9 (its 273-byte matches gained
// 0.02 % on 60 MB for a fifth more time); the dictionary no larger than
// the data needs, since the stub allocates it.
static bool Compress(const std::vector<PackedFile> &files, uint64_t total, std::string *stream,
                     uint8_t *props)
{
    CLzmaEncHandle encoder = LzmaEnc_Create(&gAlloc);
    if (!encoder)
        return false;
    CLzmaEncProps settings;
    LzmaEncProps_Init(&settings);
    settings.level = 9;
    settings.dictSize = PayloadDictionary(total);
    settings.numThreads = 1;
    // No end mark: the decoder stops by the unpacked size that RunPack writes into the header.
    settings.writeEndMark = 0;
    FileStream in;
    in.base.Read = ReadFiles;
    in.files = &files;
    StringOut out = { { WriteString }, stream };
    Progress progress = { { ShowProgress }, total, -1 };
    // In: the room in props; out: the bytes written.
    SizeT propsSize = PAYLOAD_PROPS_SIZE;
    SRes result = LzmaEnc_SetProps(encoder, &settings);
    if (result == SZ_OK)
        result = LzmaEnc_WriteProperties(encoder, props, &propsSize);
    if (result == SZ_OK)
        result = LzmaEnc_Encode(encoder, &out.base, &in.base,
                                IsTerminal(stdout) ? &progress.base : nullptr, &gAlloc, &gAlloc);
    LzmaEnc_Destroy(encoder, &gAlloc, &gAlloc);
    // Closes the progress line only if one was started, failure or not.
    if (progress.shown >= 0)
        fputs("\rmkdist: packing 100 %\n", stdout);
    if (result != SZ_OK)
        Error(!in.failure.empty() ? in.failure : "the compressor failed (" +
                                                     std::to_string(result) + ")");
    // Success also needs every file loaded and the last one read to its end.
    return result == SZ_OK && in.next == files.size() && in.at == in.bytes.size();
}

// The stub with nothing after its last section: what follows is ours.
static bool ReadStub(const std::string &path, std::string *bytes)
{
    if (!ReadWholeFile(path, bytes)) {
        Error("cannot read the stub " + path + ": " + strerror(errno));
        return false;
    }
    uint64_t start = 0;
    const uint8_t *image = reinterpret_cast<const uint8_t *>(bytes->data());
    // Only the headers are passed; start comes back as the end of the last section.
    if (PayloadStart(image, std::min<size_t>(bytes->size(), PAYLOAD_PE_HEADERS), &start) !=
        PAYLOAD_OK) {
        Error("the stub " + path + " is not a 32-bit Windows program");
        return false;
    }
    // Any byte past the last section, such as an appended signature, refuses the stub.
    if (start != bytes->size()) {
        Error("the stub " + path + " has data after its last section (a signature?): "
              "sign the finished file instead");
        return false;
    }
    return true;
}

static std::string FindStub(const PackOptions &options, const std::vector<std::string> &folders)
{
    // A given stub is not searched for; ReadStub still checks it.
    if (!options.stub.empty())
        return options.stub;
    // The first folder holding the stub wins.
    for (const std::string &folder : folders)
        if (Readable(JoinHost(folder, szStub)))
            return JoinHost(folder, szStub);
    Error(std::string("no ") + szStub + " beside mkdist or in share/morvane");
    // An empty path tells RunPack the stub was not found.
    return std::string();
}

// The payload's header and table for files, judged by the reader's own
// rules before anything is written.
static bool Table(const std::vector<PackedFile> &files, uint64_t total, std::string *table)
{
    if (files.size() > PAYLOAD_MAX_FILES) {
        Error("more than 65535 files");
        return false;
    }
    for (const PackedFile &file : files) {
        PayloadEntry entry = { file.name.data(), static_cast<uint32_t>(file.name.size()),
                               file.size, file.writeTime, file.writeTime, file.attributes };
        uint8_t bytes[PAYLOAD_ENTRY_FIXED + PAYLOAD_MAX_NAME];
        // A name too long is refused before the writer is called; a writer that returns 0 gets the
        // same message.
        size_t n = file.name.size() <= PAYLOAD_MAX_NAME
                       ? PayloadWriteEntry(&entry, bytes, sizeof bytes) : 0;
        if (n == 0) {
            Error(Cp1252ToUtf8(file.name) + ": a name longer than 259 characters");
            return false;
        }
        table->append(reinterpret_cast<const char *>(bytes), n);
    }
    PayloadHeader header = {};
    header.fileCount = static_cast<uint32_t>(files.size());
    header.tableSize = static_cast<uint32_t>(table->size());
    header.unpackedSize = total;
    // One word per file, for PayloadCheckTable's own use.
    std::vector<uint32_t> scratch(files.size());
    // The reader's own check runs here, so a set of files the stub would refuse is reported before
    // the long compression.
    PayloadStatus status = PayloadCheckTable(reinterpret_cast<const uint8_t *>(table->data()),
                                             &header, scratch.data());
    if (status != PAYLOAD_OK) {
        Error(std::string("the stub would refuse these files: ") + Refusal(status));
        return false;
    }
    return true;
}

int RunPack(const PackOptions &options, const std::vector<std::string> &toolFolders)
{
    HostEntry folder;
    if (!Inspect(options.folder, true, &folder) || folder.kind != FileFacts::FOLDER) {
        Print(stderr, "mkdist: %s is not a folder\n", options.folder.c_str());
        return EXIT_USAGE;
    }
    std::string stubPath = FindStub(options, toolFolders), stub;
    if (stubPath.empty() || !ReadStub(stubPath, &stub))
        return EXIT_USAGE;
    if (!options.checked) {
        int status = RunCheck(options.folder, options.medium);
        if (status != EXIT_CLEAN) {
            Error(options.folder + " has errors: it is not packed");
            return status;
        }
    }
    std::vector<PackedFile> files;
    if (!Collect(options.folder, "", &files) || !Order(&files))
        return EXIT_ERRORS;
    // Signing comes before the total, since it changes the programs' sizes.
    if (!options.sign.empty() && !SignPrograms(options, &files))
        return EXIT_ERRORS;
    uint64_t total = 0;
    for (const PackedFile &file : files)
        total += file.size;
    std::string table, stream;
    PayloadHeader header = {};
    // The cheap table check runs first; Compress fills header.props.
    if (!Table(files, total, &table) || !Compress(files, total, &stream, header.props))
        return EXIT_ERRORS;
    // Filled again here, since Table checked with a header of its own.
    header.fileCount = static_cast<uint32_t>(files.size());
    header.tableSize = static_cast<uint32_t>(table.size());
    header.unpackedSize = total;
    header.packedSize = stream.size();
    uint8_t head[PAYLOAD_HEADER_SIZE];
    PayloadWriteHeader(&header, head);
    std::string image = stub;
    image.append(reinterpret_cast<const char *>(head), sizeof head);
    image += table;
    image += stream;
    // The image is stub, header, table, stream, then a 32-byte SHA-256 of everything after the
    // stub.
    image += Digest(image, stub.size(), image.size() - stub.size());
    if (!WriteWholeFile(options.out, image)) {
        Error("cannot write " + options.out + ": " + strerror(errno));
        // No partly written file is left behind.
        RemoveFile(options.out);
        return EXIT_USAGE;
    }
    size_t made = image.size();
    if (!options.sign.empty()) {
        std::string signedImage;
        uint64_t start;
        PayloadHeader again;
        bool done = Sign(options.sign, options.out, &signedImage);
        // Without a signed image the status stays OK, so only the signing failure is reported.
        PayloadStatus status = done ? Locate(signedImage, &start, &again) : PAYLOAD_OK;
        if (done && status != PAYLOAD_OK)
            Error("after signing, " + options.out + " is refused: " + Refusal(status));
        if (!done || status != PAYLOAD_OK) {
            RemoveFile(options.out);
            return EXIT_ERRORS;
        }
        // The size reported is that of the signed file.
        made = signedImage.size();
    }
    Print(stdout, "mkdist: %s: %s files, %s bytes, packed into %s bytes with the stub\n",
          options.out.c_str(), std::to_string(files.size()).c_str(), std::to_string(total).c_str(),
          std::to_string(made).c_str());
    return EXIT_CLEAN;
}
