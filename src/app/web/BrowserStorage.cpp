#include "app/web/BrowserStorage.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

namespace {

// The damaged copies kept aside at once; the oldest goes when another is set aside.
constexpr int kKeptAside = 3;

// The store told when another tab wrote to the storage.
std::function<void()>* gChangedElsewhere = nullptr;

// The reason of the last refused call, as the browser gave it.
EM_JS(char*, tb_storage_error, (), { return allocateUTF8(Module.tbStorageError || "unknown"); });

// -1 absent, -2 refused; else the length, with the bytes in a new buffer at *out.
EM_JS(int, tb_storage_get, (const char* key, unsigned char** out), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null)
            return -1;
        // An empty value still gets a one-byte buffer, so a length of 0 also comes with memory for
        // read() to free.
        const bytes = _malloc(Math.max(text.length, 1));
        for (let i = 0; i < text.length; ++i)
            HEAPU8[bytes + i] = text.charCodeAt(i) & 255;
        // HEAPU32 counts in four-byte words, so the address of the caller's pointer is divided by
        // four.
        HEAPU32[out >> 2] = bytes;
        return text.length;
    } catch (e) {
        Module.tbStorageError = String(e && e.name ? e.name + ": " + e.message : e);
        return -2;
    }
});

// Stores `size` bytes at `key`, then (with `backupKey` non-null) the same bytes at the
// backup, so both copies are current. The main copy comes first: when the quota has no room
// for it beside the old backup, the backup goes, and a backup that does not fit beside the
// new main copy is dropped; a store larger than half the quota is still saved. 0 when the main
// copy was stored, else the reason is kept for tb_storage_error. The page hears of a refusal,
// and of saving that works again.
EM_JS(int, tb_storage_put, (const char* key, const unsigned char* bytes, int size, const char* backupKey), {
    const page = window.turnbuckle || {};
    try {
        const storage = window.localStorage;
        const name = UTF8ToString(key);
        const backup = backupKey ? UTF8ToString(backupKey) : null;
        const parts = [];
        for (let i = 0; i < size; i += 8192)
            parts.push(String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 8192))));
        const text = parts.join("");
        try {
            storage.setItem(name, text);
        } catch (e) {
            if (backup === null || storage.getItem(backup) === null)
                throw e;
            storage.removeItem(backup);
            storage.setItem(name, text);
        }
        if (backup !== null) {
            try {
                storage.setItem(backup, text);
            } catch (e) {
                storage.removeItem(backup);
            }
        }
        if (page.savingWorks)
            page.savingWorks(true);
        return 0;
    } catch (e) {
        Module.tbStorageError = String(e && e.name ? e.name + ": " + e.message : e);
        if (page.savingWorks)
            page.savingWorks(false);
        return 1;
    }
});

// Moves the value at `key` to "<key>.damaged-<UTC time>" (a number added when that name is
// taken), keeping the newest `kept` copies set aside; 0 when done (or nothing was there), the
// name in a new buffer at *to.
EM_JS(int, tb_storage_move, (const char* key, int kept, char** to), {
    try {
        const storage = window.localStorage;
        const name = UTF8ToString(key);
        const value = storage.getItem(name);
        if (value === null)
            return 0;
        const prefix = name + ".damaged-";
        const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
        let aside = prefix + stamp;
        for (let n = 2; storage.getItem(aside) !== null; ++n)
            aside = prefix + stamp + "-" + n;
        const older = [];
        for (let i = 0; i < storage.length; ++i) {
            const k = storage.key(i);
            if (k !== null && k.startsWith(prefix))
                older.push(k);
        }
        older.sort((a, b) => a.localeCompare(b, "en", { numeric: true }));
        for (const k of older.slice(0, Math.max(0, older.length - (kept - 1))))
            storage.removeItem(k);
        storage.setItem(aside, value);
        storage.removeItem(name);
        HEAPU32[to >> 2] = allocateUTF8(aside);
        return 0;
    } catch (e) {
        Module.tbStorageError = String(e && e.name ? e.name + ": " + e.message : e);
        return 1;
    }
});

// Another tab's write to `key` calls tb_storage_changed.
EM_JS(void, tb_storage_listen, (const char* key), {
    const name = UTF8ToString(key);
    window.addEventListener("storage", (e) => {
        if (e.storageArea === window.localStorage && (e.key === name || e.key === null))
            Module._tb_storage_changed();
    });
});

// Tells the player the saved progress was damaged and where it came from instead.
EM_JS(void, tb_storage_recovered, (int fromBackup), {
    const page = window.turnbuckle || {};
    if (page.progressRecovered)
        page.progressRecovered(fromBackup !== 0);
});

std::string lastError()
{
    char* text = tb_storage_error();
    // The script allocated this text for us, so it is copied and then freed.
    std::string out = text;
    std::free(text);
    return "browser storage refused: " + out;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tb_storage_changed()
{
    if (gChangedElsewhere)
        (*gChangedElsewhere)();
}

namespace tb::web {

BrowserStorage::BrowserStorage(std::string name) : name_(std::move(name)) {}

BrowserStorage::~BrowserStorage()
{
    if (gChangedElsewhere == &changedElsewhere_)
        gChangedElsewhere = nullptr;
}

std::string BrowserStorage::keyOf(Copy copy) const { return copy == Copy::Main ? name_ : name_ + ".bak"; }

Storage::Read BrowserStorage::read(Copy copy)
{
    Read out;
    unsigned char* bytes = nullptr;
    const int size = tb_storage_get(keyOf(copy).c_str(), &bytes);
    // A missing key is a normal answer, as on a first start, and sets no error.
    if (size == -1) {
        out.status = Read::Status::Absent;
    } else if (size < 0) {
        out.status = Read::Status::Failed;
        out.error = lastError();
    } else {
        out.status = Read::Status::Ok;
        out.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
        std::free(bytes);
    }
    return out;
}

bool BrowserStorage::replace(std::string_view bytes, bool keepPreviousAsBackup, std::string& error)
{
    const std::string backup = keyOf(Copy::Backup);
    // The size goes along because the bytes may contain zeros and need no terminator. A null
    // backup key makes the script overwrite the old value without keeping it.
    if (tb_storage_put(name_.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                       keepPreviousAsBackup ? backup.c_str() : nullptr) == 0)
        return true;
    error = lastError();
    return false;
}

bool BrowserStorage::setAside(Copy copy, std::string& where, std::string& error)
{
    char* to = nullptr;
    if (tb_storage_move(keyOf(copy).c_str(), kKeptAside, &to) != 0) {
        error = lastError();
        return false;
    }
    if (!to) {
        where = "nowhere (it is gone already)";
        return true;
    }
    where = "browser storage \"" + std::string(to) + "\"";
    std::free(to);
    return true;
}

std::string BrowserStorage::describe() const { return "browser storage \"" + name_ + "\""; }

bool BrowserStorage::watch(std::function<void()> changedElsewhere)
{
    changedElsewhere_ = std::move(changedElsewhere);
    gChangedElsewhere = &changedElsewhere_;
    tb_storage_listen(name_.c_str());
    return true;
}

void BrowserStorage::recovered(bool fromBackup) { tb_storage_recovered(fromBackup ? 1 : 0); }

} // namespace tb::web
