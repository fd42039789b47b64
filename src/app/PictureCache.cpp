// The first screen's pictures kept between launches (see PictureCache.h for the file).
#include "app/PictureCache.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/log.h"
#include "platform/disk/DiskFiles.h"

namespace zel {

namespace {

// Serves the first frame's pictures from a checked file and paints whatever the file lacks. The
// constructor loads the file, Paint then notes which loaded pictures were taken and which had to
// be painted, and Keep writes the two sets together if the file differs from them. Keep also sets
// kept_ and empties the maps, so from then on Paint goes straight to the painter. mutex_ guards
// the maps and the flag once threads call in; Load runs in the constructor, before that, and Save
// relies on Keep holding the lock.
constexpr char kMagic[] = "zellora pictures 1\n";
constexpr std::uint32_t kMaxName = 256;
constexpr std::int32_t kMaxEdge = 4096;

// FNV-1a over 8-byte words (then the last bytes), fast enough to check the file at every start.
std::uint64_t Check(const char* data, std::size_t n) {
    // Each word is copied out with memcpy because the data need not be aligned for a 64-bit read.
    // The tail goes in byte by byte: 20 bytes make two words and four single bytes.
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return h;
}

template <typename T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads the file's fields in turn; any read past the end marks the whole file bad.
struct Reader {
    const char* p;
    const char* end;
    bool ok = true;
    template <typename T>
    T Get() {
        T v{};
        // A short read answers zero and leaves p where it is. Nothing sets ok back to true, so
        // Load can read several fields in a row and test it once.
        if (static_cast<std::size_t>(end - p) < sizeof v) return ok = false, v;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }
    std::string Text(std::uint32_t n) {
        // The length is tested before the string is made, so a corrupt one can't ask for a huge
        // allocation.
        if (n > kMaxName || static_cast<std::size_t>(end - p) < n) return ok = false, std::string();
        std::string s(p, n);
        p += n;
        return s;
    }
};

// The GNU build ID note of the program itself (the first object dl_iterate_phdr reports).
int FindBuildId(dl_phdr_info* info, std::size_t, void* out) {
    std::string& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) n;
            std::memcpy(&n, p, sizeof n);
            const char* name = p + sizeof n;
            // Name and description are each padded to a multiple of four bytes: a name of 5 bytes
            // takes up 8, while "GNU" with its null takes just 4.
            const char* desc = name + ((n.n_namesz + 3) & ~3u);
            if (desc + n.n_descsz > end) break;
            if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char hex[] = "0123456789abcdef";
                for (std::size_t k = 0; k < n.n_descsz; ++k) {
                    const unsigned char b = static_cast<unsigned char>(desc[k]);
                    // Two digits per byte, high half first, so a 20-byte ID becomes 40 characters.
                    id += hex[b >> 4];
                    id += hex[b & 15];
                }
                return 1;
            }
            p = desc + ((n.n_descsz + 3) & ~3u);
        }
    }
    return 1;  // only the program itself
}

}  // namespace

std::string PictureCache::ProgramBuild() {
    std::string id;
    dl_iterate_phdr(FindBuildId, &id);
    // Each failure below answers an empty string, which makes the constructor turn the cache off.
    if (!id.empty()) return "build-id " + id;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto size = std::filesystem::file_size(exe, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(exe, ec);
    if (ec) return {};
    return "file " + exe.string() + " " + std::to_string(size) + " " +
           std::to_string(time.time_since_epoch().count());
}

PictureCache::PictureCache(const PicturePainter& painter, std::string path, std::string build, Log* log)
    : painter_(painter), path_(std::move(path)), build_(std::move(build)), log_(log) {
    // Without an identity a file could hold another program's pictures: none is used.
    if (build_.empty()) kept_ = true;
    else Load();
}

ArtImage PictureCache::Paint(const std::string& art, int pixels) const {
    const Key key{art, pixels};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (kept_) {
            // The first frame is past: nothing more is read or kept.
        } else if (auto it = loaded_.find(key); it != loaded_.end()) {
            taken_.insert(key);
            return it->second;
        }
    }
    // Painted outside the lock so that threads don't wait for each other's pictures. Two threads
    // may paint the same one, and the later then replaces the earlier in painted_. If Keep ran
    // meanwhile, the picture is returned but not recorded.
    ArtImage img = painter_.Paint(art, pixels);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!kept_ && img.valid()) painted_[key] = img;
    return img;
}

bool PictureCache::Kept(const std::string& art, int pixels) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !kept_ && loaded_.count({art, pixels}) > 0;
}

void PictureCache::Keep() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (kept_) return;
    kept_ = true;
    // taken_ holds only keys of loaded_, so equal sizes mean the whole file was used. With five
    // pictures in the file and four taken the sizes differ, and the file is rewritten without the
    // fifth.
    if (!painted_.empty() || taken_.size() != loaded_.size()) {
        for (const Key& k : taken_) painted_[k] = std::move(loaded_[k]);
        Save();
    }
    loaded_.clear();
    taken_.clear();
    painted_.clear();
}

bool PictureCache::Load() {
    std::string text;
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) return false;  // the first launch
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_, ec);
    if (!ec) {
        text.resize(static_cast<std::size_t>(size));
        // Cut down to the bytes really read, so a short read fails the tests below instead of
        // passing zeros on.
        text.resize(std::fread(text.data(), 1, text.size(), f));
    }
    std::fclose(f);
    const std::size_t magic = sizeof kMagic - 1;
    auto bad = [&](const char* why) {
        if (log_) log_->Info("picture cache: " + path_ + " " + why + "; the pictures are painted afresh");
        loaded_.clear();
        return false;
    };
    if (text.size() < magic + 8 || text.compare(0, magic, kMagic) != 0) return bad("is not a picture cache");
    std::uint64_t check = 0;
    std::memcpy(&check, text.data() + text.size() - 8, 8);
    if (check != Check(text.data(), text.size() - 8)) return bad("is damaged");
    Reader r{text.data() + magic, text.data() + text.size() - 8};
    // A failed Text answers an empty string, which can't match: the constructor calls Load only
    // when build_ is not empty.
    if (r.Text(r.Get<std::uint32_t>()) != build_) return false;  // another build's pictures
    const std::uint32_t count = r.Get<std::uint32_t>();
    for (std::uint32_t i = 0; i < count && r.ok; ++i) {
        std::string art = r.Text(r.Get<std::uint32_t>());
        const auto pixels = r.Get<std::int32_t>();
        ArtImage img;
        img.width = r.Get<std::int32_t>();
        img.height = r.Get<std::int32_t>();
        const auto fit = r.Get<std::uint8_t>();
        img.corner = r.Get<std::int32_t>();
        if (!r.ok || pixels <= 0 || img.width <= 0 || img.height <= 0 || img.width > kMaxEdge ||
            img.height > kMaxEdge || fit > 1 || img.corner < 0 || 2 * img.corner > std::min(img.width, img.height))
            return bad("is damaged");
        img.fit = fit ? ArtFit::NineSlice : ArtFit::Stretch;
        const std::size_t n = static_cast<std::size_t>(img.width) * img.height;
        // Tested before the resize, so pixels are allocated only when the file really has them.
        // Edges of at most 4096 keep n * 4 within 64 MiB.
        if (static_cast<std::size_t>(r.end - r.p) < n * 4) return bad("is damaged");
        img.pixels.resize(n);
        std::memcpy(img.pixels.data(), r.p, n * 4);
        r.p += n * 4;
        loaded_[{std::move(art), pixels}] = std::move(img);
    }
    // Bytes left over after the last picture also condemn the file, as the count then disagrees
    // with the contents.
    if (!r.ok || r.p != r.end) return bad("is damaged");
    return true;
}

bool PictureCache::Save() const {
    std::string out(kMagic);
    Put(out, static_cast<std::uint32_t>(build_.size()));
    out += build_;
    Put(out, static_cast<std::uint32_t>(painted_.size()));
    // Load reads these fields in this order and with these widths, so the two must change
    // together.
    for (const auto& [key, img] : painted_) {
        Put(out, static_cast<std::uint32_t>(key.first.size()));
        out += key.first;
        Put(out, static_cast<std::int32_t>(key.second));
        Put(out, static_cast<std::int32_t>(img.width));
        Put(out, static_cast<std::int32_t>(img.height));
        Put(out, static_cast<std::uint8_t>(img.fit == ArtFit::NineSlice));
        Put(out, static_cast<std::int32_t>(img.corner));
        out.append(reinterpret_cast<const char*>(img.pixels.data()), img.pixels.size() * 4);
    }
    // The check is computed before Put appends it, so it covers everything but itself, as Load
    // expects.
    Put(out, Check(out.data(), out.size()));
    // A copy of the game on the same folder writes its own temporary file. No flush to the
    // disk: a file lost or cut short in a crash is painted again.
    disk::Replacement how;
    how.tempSuffix = ".tmp-" + std::to_string(::getpid());
    how.durable = false;
    const std::string why = disk::ReplaceWhole(path_, out, how);
    if (!why.empty() && log_) log_->Info("picture cache: cannot write " + path_ + ": " + why);
    return why.empty();
}

}  // namespace zel
