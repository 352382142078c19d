/*
 * Derives a text key from the program's build id and the contents of a folder, and stores or
 * compares it in a one-line file. KeyOf lists and sorts the entries, then feeds paths, kinds and
 * file bytes to Digest in that order, so the listing order of the file system does not matter. An
 * empty key means no key could be made, and Vouches and Keep both refuse it.
 */
#include "platform/content/ValidationRecord.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two independent 64-bit lanes over 8-byte words: cheap enough to read a whole folder at
// every start, wide enough that an edit going unnoticed is not a practical worry.
class Digest {
public:
    // Each call ends with a tail word, even when no bytes are left over, so splitting the same
    // data into different calls gives a different digest.
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Word(w);
        }
        uint64_t tail = size;  // the tail's length, so "a" and "a\0" differ
        // At most 7 bytes remain, and they fit above the length byte: "a" gives 0x6101 and "a\0"
        // gives 0x6102.
        for (size_t i = 0; i < size; ++i) tail |= static_cast<uint64_t>(p[i]) << (8 * (i + 1));
        Word(tail);
    }
    void Add(uint64_t v) { Word(v); }
    void Add(const std::string& s) {
        // The length goes first so that "ab" then "c" differs from "a" then "bc".
        Word(s.size());
        Add(s.data(), s.size());
    }
    std::string Hex() const {
        char text[33];
        std::snprintf(text, sizeof(text), "%016llx%016llx", static_cast<unsigned long long>(Mix(a_)),
                      static_cast<unsigned long long>(Mix(b_ ^ a_)));
        return text;
    }

private:
    static uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
    static uint64_t Mix(uint64_t v) {
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdull;
        v ^= v >> 33;
        v *= 0xc4ceb9fe1a85ec53ull;
        return v ^ (v >> 33);
    }
    void Word(uint64_t w) {
        a_ = Rotl(a_ ^ (w * 0x87c37b91114253d5ull), 31) * 0x9e3779b97f4a7c15ull + 0x52dce729;
        // Takes in the a_ just updated, so the order of these two lines is part of the result.
        b_ = Rotl(b_ + (w * 0x4cf5ad432745937full), 27) * 0xc2b2ae3d27d4eb4full ^ a_;
    }
    uint64_t a_ = 0x243f6a8885a308d3ull, b_ = 0x13198a2e03707344ull;
};

// The buffer is the caller's, reused between files, and must not be empty: a read of zero bytes
// looks like the end of the file.
bool AddFile(const fs::path& path, Digest& digest, std::vector<char>& buffer) {
    // O_NOFOLLOW makes the open fail if the file has been replaced by a link since KeyOf listed
    // it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        digest.Add(buffer.data(), static_cast<size_t>(n));
        total += static_cast<uint64_t>(n);
    }
    ::close(fd);
    digest.Add(total);
    return ok;
}

// Returning nonzero stops dl_iterate_phdr, so only the first object is searched. Without a build
// id note the text stays empty.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    // The first object listed is the program itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        // Names and descriptors are padded to 4 bytes: a size of 5 takes up 8, while 20 stays 20.
        auto aligned = [](size_t n) { return (n + 3) & ~size_t{3}; };
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const char* name = p + sizeof(ElfW(Nhdr));
            const char* desc = name + aligned(note->n_namesz);
            if (desc + note->n_descsz > end) break;
            // The size of 4 counts the terminating NUL, which memcmp compares as well.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                auto& text = *static_cast<std::string*>(out);
                for (size_t k = 0; k < note->n_descsz; ++k) {
                    char byte[3];
                    std::snprintf(byte, sizeof(byte), "%02x", static_cast<unsigned char>(desc[k]));
                    text += byte;
                }
                return 1;
            }
            p = desc + aligned(note->n_descsz);
        }
    }
    return 1;
}

}  // namespace

const std::string& ValidationRecord::BuildIdentity() {
    static const std::string identity = [] {
        std::string text;
        dl_iterate_phdr(FindBuildId, &text);
        return text;
    }();
    return identity;
}

std::string ValidationRecord::KeyOf(const fs::path& contentRoot) {
    if (BuildIdentity().empty()) return {};
    std::error_code ec;
    struct Entry {
        std::string relative;
        fs::file_type type;
    };
    std::vector<Entry> entries;
    for (fs::recursive_directory_iterator it(contentRoot, ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status does not follow links, so a link shows up as one and the folder gets no
        // key.
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec || (type != fs::file_type::regular && type != fs::file_type::directory)) return {};
        entries.push_back({it->path().lexically_relative(contentRoot).generic_string(), type});
    }
    // A failed increment also ends the loop, and a partial listing must not yield a key.
    if (ec) return {};
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.relative < b.relative; });
    Digest digest;
    digest.Add(BuildIdentity());
    std::vector<char> buffer(1 << 16);
    for (const Entry& e : entries) {
        digest.Add(e.relative);
        digest.Add(static_cast<uint64_t>(e.type));
        if (e.type == fs::file_type::regular && !AddFile(contentRoot / e.relative, digest, buffer)) return {};
    }
    return BuildIdentity() + " " + digest.Hex();
}

bool ValidationRecord::Vouches(const std::string& key) const {
    if (key.empty()) return false;
    std::ifstream in(file_);
    std::string line;
    return in && std::getline(in, line) && line == key;
}

bool ValidationRecord::Keep(const std::string& key) const {
    if (key.empty()) return false;
    std::error_code ec;
    // The temp file sits beside the record so that the rename stays within one file system and
    // replaces the old record in one step.
    const fs::path temp = file_.parent_path() / (file_.filename().string() + ".XXXXXX");
    std::string name = temp.string();
    // mkstemp writes the chosen name over the X's in place, so name, not temp, is the real path
    // from here on.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    const std::string text = key + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    if (written && closed) fs::rename(name, file_, ec);
    if (!written || !closed || ec) {
        // Reusing ec discards a failure to remove; the result is false either way.
        fs::remove(name, ec);
        return false;
    }
    return true;
}
