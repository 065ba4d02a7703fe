/*
 * Keeps one named store in the page's localStorage, with its backup under the same name plus
 * ".bak". localStorage holds text, so each byte is stored as one character with a code from 0 to
 * 255 and turned back on reading. The scripts catch what the browser throws, keep the reason in
 * Module.tbStorageError and return a code, which the methods turn into a status or an error text.
 * lastError() must follow the refused call directly, before another refusal replaces the reason.
 */
#include "app/web/BrowserStorage.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

namespace {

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

// Stores `size` bytes at `key`; with `backupKey` non-null the value there first moves to
// it. 0 when done, else the reason is kept for tb_storage_error.
EM_JS(int, tb_storage_put, (const char* key, const unsigned char* bytes, int size, const char* backupKey), {
    try {
        const storage = window.localStorage;
        const name = UTF8ToString(key);
        const parts = [];
        // apply passes every byte as an argument, and engines limit how many a call may have,
        // hence the pieces: 20000 bytes go as 8192, 8192 and 3616.
        for (let i = 0; i < size; i += 8192)
            parts.push(String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 8192))));
        const text = parts.join("");
        if (backupKey) {
            // The backup is written first. If the browser refuses it, the exception skips the
            // write below and the main value stays as it was.
            const previous = storage.getItem(name);
            if (previous !== null)
                storage.setItem(UTF8ToString(backupKey), previous);
        }
        storage.setItem(name, text);
        return 0;
    } catch (e) {
        Module.tbStorageError = String(e && e.name ? e.name + ": " + e.message : e);
        return 1;
    }
});

// Moves the value at `key` to `to`; 0 when done (or nothing was there).
EM_JS(int, tb_storage_move, (const char* key, const char* to), {
    try {
        const storage = window.localStorage;
        const name = UTF8ToString(key);
        const value = storage.getItem(name);
        if (value !== null) {
            // Written before it is removed: when the new key is refused, the value is still under
            // the old one.
            storage.setItem(UTF8ToString(to), value);
            storage.removeItem(name);
        }
        return 0;
    } catch (e) {
        Module.tbStorageError = String(e && e.name ? e.name + ": " + e.message : e);
        return 1;
    }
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

namespace tb::web {

BrowserStorage::BrowserStorage(std::string name) : name_(std::move(name)) {}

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
    const std::string from = keyOf(copy);
    // For a store named "save" the backup moves to "save.bak.unreadable", replacing whatever was
    // set aside there before.
    const std::string to = from + ".unreadable";
    if (tb_storage_move(from.c_str(), to.c_str()) != 0) {
        error = lastError();
        return false;
    }
    where = "browser storage \"" + to + "\"";
    return true;
}

std::string BrowserStorage::describe() const { return "browser storage \"" + name_ + "\""; }

} // namespace tb::web
