/*
 * Decides whether an address may be handed to a browser by matching it against a few allowed
 * forms. isOpenableAddress accepts the game's own page names first, then takes scheme, authority,
 * port and host apart in that order and gives up at the first part that does not fit.
 * Links::admits adds a logged warning to a refusal, and RecordingLinks::open asks it before
 * recording. The checks keep no state and work on views into the caller's text.
 */
#include "platform/services/Links.hpp"

#include "platform/Log.hpp"

#include <algorithm>

namespace tb {

namespace {

// No address the game opens comes near this; longer ones are refused outright.
constexpr std::size_t MaxAddressLength = 2048;
constexpr unsigned MaxPort = 65535;

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // Folds ASCII letters by hand, so the result does not depend on the locale.
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(a) == lower(b);
           });
}

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Host names, IPv4 addresses: labels of letters, digits and '-', not starting or ending with
// '-', joined by single dots (one trailing dot allowed).
bool isHostName(std::string_view host)
{
    if (host.empty())
        return false;
    // "a.b." becomes "a.b", while "a.b.." keeps one dot and fails below on its empty last label.
    if (host.back() == '.')
        host.remove_suffix(1);
    std::size_t start = 0;
    // The test is <= so that a label after a final dot is still looked at: for "a." the second
    // pass starts at 2, equal to the size, and finds it empty.
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        if (!std::all_of(label.begin(), label.end(), [](char c) { return isAlnum(c) || c == '-'; }))
            return false;
        start = dot + 1;
    }
    return true;
}

bool isBracketedIpv6(std::string_view host)
{
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    const std::string_view inner = host.substr(1, host.size() - 2);
    return inner.find(':') != std::string_view::npos &&
           std::all_of(inner.begin(), inner.end(), [](char c) { return isHex(c) || c == ':' || c == '.'; });
}

bool isPort(std::string_view port)
{
    // Five digits at most keep the value under 100000, so the sum cannot overflow; 65536 still
    // fails the range test.
    if (port.empty() || port.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= MaxPort;
}

void refuse(Log& log, std::string_view address)
{
    std::string shown;
    // The log gets at most 200 bytes, with control and non-ASCII bytes shown as '?', so an address
    // cannot break the log line.
    for (char c : address.substr(0, 200)) {
        const auto b = static_cast<unsigned char>(c);
        shown += (b < 0x20 || b >= 0x7F) ? '?' : c;
    }
    log.warning("Links: refused to open '" + shown + "'; only the game's own pages and http:// and https:// addresses with a host open");
}

} // namespace

bool isOwnPage(std::string_view address)
{
    constexpr std::string_view kPage = ".html";
    // With <= the bare suffix is refused, so name is not empty when front() is read.
    if (address.size() <= kPage.size() || address.substr(address.size() - kPage.size()) != kPage)
        return false;
    const std::string_view name = address.substr(0, address.size() - kPage.size());
    return name.front() != '-' &&
           std::all_of(name.begin(), name.end(), [](char c) { return isAlnum(c) || c == '-' || c == '_'; });
}

bool isOpenableAddress(std::string_view address)
{
    if (isOwnPage(address))
        return true;
    if (address.empty() || address.size() > MaxAddressLength || address.front() == '-')
        return false;
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (too large).
    if (!std::all_of(address.begin(), address.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
        return false;

    std::string_view rest;
    if (startsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (startsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;

    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Looked for in the authority alone; an '@' in the path or query is allowed.
    if (authority.find('@') != std::string_view::npos)
        return false;
    std::string_view host = authority;
    // Brackets come before the port search, because the colons inside an IPv6 address would be
    // taken for the port's.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos)
            return false;
        const std::string_view after = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!after.empty() && (after.front() != ':' || !isPort(after.substr(1))))
            return false;
        return isBracketedIpv6(host);
    }
    // A second colon lands in the port text and fails there, as does an empty port.
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        if (!isPort(host.substr(colon + 1)))
            return false;
        host = host.substr(0, colon);
    }
    return isHostName(host);
}

Links::~Links() = default;

bool Links::admits(Log& log, std::string_view address)
{
    if (isOpenableAddress(address))
        return true;
    refuse(log, address);
    return false;
}

bool RecordingLinks::open(std::string_view address)
{
    if (!admits(log_, address))
        return false;
    opened_.emplace_back(address);
    return true;
}

} // namespace tb
