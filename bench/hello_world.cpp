// The yardstick for the start-up time of vorn-cli: the smallest C++ program.
#include <iostream>

int main() {
    std::cout << "Hello, world!\n";
}
