#pragma once

// multipart/form-data bodies of the web API's form POSTs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace holdem::server {

struct FormField {
    std::string name;
    std::string value;
};

using FormFields = std::vector<FormField>;

struct MultipartLimits {
    std::size_t max_fields = 64;
    std::size_t max_value_bytes = 64 * 1024;
};

// The boundary parameter of a Content-Type header value; nullopt unless it is multipart/form-data
// with a boundary of 1 to 70 characters.
std::optional<std::string> multipart_boundary(std::string_view content_type);

// Parses the parts in order; nullopt for a malformed body or one over the limits. Parts with a
// filename are kept like any other field.
std::optional<FormFields> parse_multipart(std::string_view body, std::string_view boundary,
                                          MultipartLimits limits = {});

// The first value of a field, if present.
std::optional<std::string_view> form_value(const FormFields& fields, std::string_view name);

} // namespace holdem::server
