#pragma once
// The goods units (frm_K_Vahed) and the vehicle types (frm_V_Nagliye), both edited on the simple
// list editor.
#include "records/SimpleList.h"

namespace tavo::records {

// tbl_Unit keeps " name"; a rename rewrites the unit text on the goods and on the waybill lines
// that carry the old text, and a unit that goods still use cannot be deleted.
SimpleListConfig unitList();

// tbl_Car with its display code ID_Car (a blank and the code zero-filled to three digits: " 007",
// " 042", " 123"; longer codes as they are, " 1234"). A rename rewrites the drivers' copy (found by
// code) and the waybills' (found by the old name); a type that a driver or a waybill names cannot
// be deleted.
SimpleListConfig vehicleTypeList();

QString unitInUseMessage();
QString vehicleOnDriversMessage();

} // namespace tavo::records
