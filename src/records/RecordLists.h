#pragma once
// The registers edited on the simple list editor, each as its configuration: senders, receivers,
// origins, destinations and the telephone-book groups.
#include "records/SimpleList.h"

namespace tavo::records {

SimpleListConfig senderList();         // frm_Frestande
SimpleListConfig receiverList();       // frm_Girande
SimpleListConfig originList();         // frm_Mabda
SimpleListConfig destinationList();    // frm_Magsad
SimpleListConfig telBookGroupList();   // frm_T_Group

// The refusal shown when a waybill still names the row.
QString usedInWaybillMessage();

} // namespace tavo::records
