// Another folder's class of the same name, its member defined inline: the
// linker would keep one of the two definitions for both layouts.
struct Shape
{
    int area() const { return 2; }
};

inline int sharedHelper() { return 7; }

// Taken by address, so that the inline functions are emitted, not inlined away.
int (Shape::*secondArea)() const = &Shape::area;
int (*secondHelper)() = &sharedHelper;
