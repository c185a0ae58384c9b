// One folder's class, its member defined out of line.
struct Shape
{
    int area() const;
};

int Shape::area() const { return 1; }

// A function both libraries define inline: one definition, whichever is kept.
inline int sharedHelper() { return 7; }

// Taken by address, so that the inline function is emitted, not inlined away.
int (*firstHelper)() = &sharedHelper;
