#include "client/table/table_components.h"

#include "client/table/scene_settings.h"

namespace holdem::table {

void register_table_components() {
    register_holdem_table_settings();
}

} // namespace holdem::table
