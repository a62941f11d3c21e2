// Multipart form bodies of the web API: any bytes, under any boundary, must parse or be refused
// without crashing, and every parsed field must lie within the limits.

#include "server/web/multipart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // First line: the Content-Type header value; the rest: the body.
    auto newline = input.find('\n');
    auto header = input.substr(0, newline);
    auto body = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
    auto boundary = holdem::server::multipart_boundary(header);
    if (!boundary)
        boundary = "B";
    holdem::server::MultipartLimits limits{8, 256};
    auto fields = holdem::server::parse_multipart(body, *boundary, limits);
    if (!fields)
        return 0;
    if (fields->size() > limits.max_fields)
        std::abort();
    for (const auto& field : *fields)
        if (field.value.size() > limits.max_value_bytes)
            std::abort();
    return 0;
}
