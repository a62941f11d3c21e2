/*
 * Reads multipart form bodies in one forward pass. multipart_boundary takes the separator from the
 * Content-Type header, parse_multipart cuts the body at it into name and value pairs, and
 * form_value looks a name up in the result. One malformed part rejects the whole body, so callers
 * never see half a form.
 */
#include "server/web/multipart.h"

#include "common/trim.h"

#include <algorithm>
#include <cctype>

namespace holdem::server {

namespace {

bool iequals(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
    // casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Value of `key=` inside a header value such as `form-data; name="email"`.
std::optional<std::string> header_parameter(std::string_view value, std::string_view key) {
    std::size_t position = 0;
    while (position < value.size()) {
        auto end = value.find(';', position);
        if (end == std::string_view::npos)
            end = value.size();
        auto item = trim(value.substr(position, end - position), spaces_and_tabs);
        // For the last item `end` is value.size(), so this steps past the end and stops the loop.
        position = end + 1;
        auto equals = item.find('=');
        if (equals == std::string_view::npos || !iequals(trim(item.substr(0, equals), spaces_and_tabs), key))
            continue;
        auto parameter = trim(item.substr(equals + 1), spaces_and_tabs);
        // The size test matters for a lone quote, which is both front and back: without it, size()
        // - 2 would wrap around.
        if (parameter.size() >= 2 && parameter.front() == '"' && parameter.back() == '"')
            parameter = parameter.substr(1, parameter.size() - 2);
        return std::string(parameter);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> multipart_boundary(std::string_view content_type) {
    auto semicolon = content_type.find(';');
    // With no semicolon, substr(0, npos) is the whole header and the second test rejects it,
    // before semicolon + 1 could wrap to 0.
    if (!iequals(trim(content_type.substr(0, semicolon), spaces_and_tabs), "multipart/form-data") ||
        semicolon == std::string_view::npos)
        return std::nullopt;
    auto boundary = header_parameter(content_type.substr(semicolon + 1), "boundary");
    if (!boundary || boundary->empty() || boundary->size() > 70)
        return std::nullopt;
    return boundary;
}

std::optional<FormFields> parse_multipart(std::string_view body, std::string_view boundary,
                                          MultipartLimits limits) {
    if (boundary.empty())
        return std::nullopt;
    const std::string delimiter = "--" + std::string(boundary);
    // The line break before a delimiter belongs to the delimiter, so it is not part of the value.
    const std::string next_delimiter = "\r\n" + delimiter;

    // The body starts with the first delimiter (a preamble before it is ignored).
    auto start = body.find(delimiter);
    if (start == std::string_view::npos)
        return std::nullopt;
    auto position = start + delimiter.size();

    FormFields fields;
    for (;;) {
        // `position` is at most body.size(), where substr gives an empty view, so a body cut off
        // here fails the next test instead of throwing.
        if (body.substr(position, 2) == "--")
            return fields; // closing delimiter
        if (body.substr(position, 2) != "\r\n")
            return std::nullopt;
        position += 2;

        auto headers_end = body.find("\r\n\r\n", position);
        if (headers_end == std::string_view::npos)
            return std::nullopt;
        std::optional<std::string> name;
        auto headers = body.substr(position, headers_end - position);
        std::size_t line_start = 0;
        // An empty header block still gets one pass, and the last line sets line_start to size +
        // 2, which ends the loop.
        while (line_start <= headers.size()) {
            auto line_end = headers.find("\r\n", line_start);
            if (line_end == std::string_view::npos)
                line_end = headers.size();
            auto line = headers.substr(line_start, line_end - line_start);
            line_start = line_end + 2;
            auto colon = line.find(':');
            if (colon == std::string_view::npos) {
                if (!line.empty())
                    return std::nullopt;
                continue;
            }
            if (iequals(trim(line.substr(0, colon), spaces_and_tabs), "Content-Disposition"))
                name = header_parameter(line.substr(colon + 1), "name");
        }
        if (!name)
            return std::nullopt;

        auto value_start = headers_end + 4;
        // An empty value is found too: the delimiter's line break then starts right at value_start
        // and the length is 0.
        auto value_end = body.find(next_delimiter, value_start);
        if (value_end == std::string_view::npos)
            return std::nullopt;
        // Tested before the push, so with the default limits the 64th field is kept and a 65th
        // rejects the body.
        if (value_end - value_start > limits.max_value_bytes || fields.size() >= limits.max_fields)
            return std::nullopt;
        fields.push_back({std::move(*name), std::string(body.substr(value_start, value_end - value_start))});
        position = value_end + next_delimiter.size();
    }
}

// The view points into `fields` and is valid only while they live unchanged.
std::optional<std::string_view> form_value(const FormFields& fields, std::string_view name) {
    for (const auto& field : fields)
        if (field.name == name)
            return field.value;
    return std::nullopt;
}

} // namespace holdem::server
