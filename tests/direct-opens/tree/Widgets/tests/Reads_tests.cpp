// Tests are not the program: their opens are not checked.
#include <fstream>
std::ifstream fixture("fixture.txt");
