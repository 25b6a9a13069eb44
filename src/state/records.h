#pragma once
// Every record the store keeps, in one place.
#include "models/app_settings.h"
#include "models/banking.h"
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "models/godown.h"
#include "models/inventory_item.h"
#include "models/online_order.h"
#include "models/party.h"
#include "models/payment_record.h"
#include "models/staff_member.h"
#include "models/stock_adjustment.h"
