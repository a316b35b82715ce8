/*
 * Places extras in ElementStore's shared blocks instead of separate heap allocations, and supplies
 * one constant empty instance.
 */
#include "mesh/ElementExtras.h"

#include "mesh/ElementStore.h"

void *ElementExtras::operator new(std::size_t size)
{
    return ElementStore::allocate(size);
}

void ElementExtras::operator delete(void *extras) noexcept
{
    ElementStore::release(extras);
}

const ElementExtras &ElementExtras::none()
{
    static const ElementExtras empty;
    return empty;
}
