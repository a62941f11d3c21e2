/*
 * Returns the version text fixed by a macro at compile time.
 */
#include "common/version.h"

namespace holdem {

std::string_view client_version() {
    return HOLDEM_CLIENT_VERSION;
}

} // namespace holdem
