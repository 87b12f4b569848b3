// hotel-sim-changed-rule: the game with one rule changed on purpose, to show that a replay fails
// at the first checksum the change reaches. The pay-in zones' code is compiled here with the
// portion a zone takes per tick and hotel level set by HOTEL_CHANGED_PAY_IN_PORTION in place of
// the game's own; this copy of the zone's code stands in for the library's.

#include "level/item/ItemController.h"

#ifndef HOTEL_CHANGED_PAY_IN_PORTION
#error "HOTEL_CHANGED_PAY_IN_PORTION is the changed portion"
#endif

#define _amountDefault HOTEL_CHANGED_PAY_IN_PORTION
#include "level/item/ItemController.cpp"
