/*
 * Names a point's status; whatever is not located reads "guess".
 */
#include "continuation/arclength.h"

const char* StatusName(PointStatus status)
{
    return status == PointStatus::located ? "located" : "guess";
}
