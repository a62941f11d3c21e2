// The JSON text form and member reads over any parsed document, and the stored settings record
// read back from any text: none may crash, and the text form never holds a double quote.
#include "client/core/session/client_save_data.h"
#include "common/json_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    holdem::Json document = holdem::Json::parse(text, nullptr, false);
    if (document.is_discarded())
        return 0;
    if (holdem::json_text(document).find('"') != std::string::npos)
        std::abort();
    if (document.is_object()) {
        for (const auto& [key, value] : document.items()) {
            (void)holdem::json_int(document, key);
            (void)holdem::json_long(document, key);
            (void)holdem::json_float(document, key);
            (void)holdem::json_double(document, key);
            (void)holdem::json_bool(document, key);
            if (holdem::json_text(value).find('"') != std::string::npos)
                std::abort();
        }
        auto settings = holdem::core::ClientSaveData::from_json(document);
        if (holdem::core::ClientSaveData::from_json(settings.to_json()) != settings)
            std::abort();
    }
    return 0;
}
