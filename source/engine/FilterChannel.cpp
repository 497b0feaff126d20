/*
 * Picks which of the channel's four resident models a sample runs through. Returning a reference
 * means no model is constructed or copied by the choice.
 */
#include "engine/FilterChannel.h"

#include "engine/ChoiceCodes.h"

FilterModelBase& FilterChannel::modelFor (int index)
{
    switch (index)
    {
        case static_cast<int> (FilterModelType::ARP):   return arpFilter;
        case static_cast<int> (FilterModelType::Moog):  return moogFilter;
        case static_cast<int> (FilterModelType::MS20):  return ms20Filter;
        default:                                        return semFilter;
    }
}
