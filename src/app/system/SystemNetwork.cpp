/*
 * Decides whether the machine has a way out by reading the kernel's route tables as text, without
 * sending anything. reachable() takes the IPv4 table first and turns to IPv6 when that shows no
 * usable default route. Each table is cut into lines and fields, and one matching row is enough.
 */
#include "app/system/SystemNetwork.hpp"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tb {

namespace {

// Route flags of the kernel (linux/route.h, linux/ipv6_route.h).
constexpr std::uint32_t RouteUp = 0x0001;
constexpr std::uint32_t RouteReject = 0x0200;
// No route table is anywhere near this long; reading stops there.
constexpr std::size_t MaxTableBytes = 1u << 20;

// Runs of blanks and tabs count as one separator, so padded columns give no empty fields. The
// views point into the line and are good only while the table's text lives.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool parseHex(std::string_view text, std::uint32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops at the first character that is no hex digit, so the end must be checked:
    // "0003" gives 3, while "Flags" stops after the F and is refused.
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

bool allZeros(std::string_view text)
{
    return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

template <class Row>
bool anyRow(std::string_view table, Row row)
{
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        const std::string_view line = table.substr(0, end);
        // A last line without a newline takes all that remains, which empties the table and ends
        // the loop.
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        if (row(fields(line)))
            return true;
    }
    return false;
}

bool usable(std::string_view flagsText, std::string_view device)
{
    std::uint32_t flags = 0;
    return parseHex(flagsText, flags) && (flags & RouteUp) && !(flags & RouteReject) && device != "lo";
}

bool readTable(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.size() > MaxTableBytes)
        text.resize(MaxTableBytes);
    return !in.bad();
}

} // namespace

// Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line names them.
bool hasDefaultRoute(std::string_view ipv4RouteTable)
{
    return anyRow(ipv4RouteTable, [](const std::vector<std::string_view>& f) {
        // A default route matches every address, so destination and mask are both zero. The
        // heading line drops out by itself, as "Destination" is not all zeros.
        return f.size() >= 8 && allZeros(f[1]) && allZeros(f[7]) && usable(f[3], f[0]);
    });
}

// Columns: destination, prefix length, source, source prefix length, next hop, metric,
// reference count, use, flags, device; no heading line.
bool hasDefaultRoute6(std::string_view ipv6RouteTable)
{
    return anyRow(ipv6RouteTable, [](const std::vector<std::string_view>& f) {
        return f.size() >= 10 && f[0].size() == 32 && allZeros(f[0]) && allZeros(f[1]) &&
               usable(f[8], f[9]);
    });
}

SystemNetwork::SystemNetwork() : SystemNetwork("/proc/net/route", "/proc/net/ipv6_route") {}

SystemNetwork::SystemNetwork(std::filesystem::path ipv4Routes, std::filesystem::path ipv6Routes)
    : ipv4Routes_(std::move(ipv4Routes)), ipv6Routes_(std::move(ipv6Routes))
{
}

bool SystemNetwork::reachable() const
{
    std::string table;
    // A table that cannot be read counts as one without a route, so IPv6 still gets its turn.
    if (readTable(ipv4Routes_, table) && hasDefaultRoute(table))
        return true;
    return readTable(ipv6Routes_, table) && hasDefaultRoute6(table);
}

} // namespace tb
