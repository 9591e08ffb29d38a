/*
 * Compiles the SavedData store's template code here, once for the program.
 */
#include "app/saved_data_controller.h"

#include "toolkit/inventory/generic_saved_data_controller_impl.h"

template class toolkit::SavedDataController<tilerush::SavedData>;
