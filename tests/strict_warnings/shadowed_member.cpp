// Must fail to compile under the strict_warnings tests' flags: a check whose
// flags were lost on the way would pass whatever the headers hold.
struct Probe {
    int value = 0;
    void set(int value) { this->value = value; }
};
