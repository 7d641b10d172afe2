/*
 * Three colour types: byte RGB, byte RGBA and float RGBA. Each has explicit conversions to the
 * others and equality against all three. Any comparison between two different types goes through a
 * single operator on the four-channel type. That operator holds the alpha rule: an RGB colour
 * matches only a fully opaque four-channel colour. Default-constructed colours are black, and for
 * the four-channel types that black is fully transparent.
 */
#pragma once

namespace cocos2d {

// Forward declarations let the explicit constructors and mixed-type operators be declared before
// the other types are complete. The bodies that need full types sit at the end of the file.
struct Color4B;
struct Color4F;

// Colour with byte channels 0-255.
struct Color3B {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;

    Color3B() = default;
    Color3B(unsigned char red, unsigned char green, unsigned char blue) : r(red), g(green), b(blue) {}
    explicit Color3B(const Color4B& color);
    explicit Color3B(const Color4F& color);

    // Same result as operator== with another Color3B.
    bool equals(const Color3B& other) const { return *this == other; }
    bool operator==(const Color3B& right) const { return r == right.r && g == right.g && b == right.b; }
    // Defined at the end of the file. They hand the work to the other type's operator, so the
    // alpha check is written only once.
    bool operator==(const Color4B& right) const;
    bool operator==(const Color4F& right) const;
    bool operator!=(const Color3B& right) const { return !(*this == right); }
    bool operator!=(const Color4B& right) const { return !(*this == right); }
    bool operator!=(const Color4F& right) const { return !(*this == right); }

    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B BLUE;
    static const Color3B GREEN;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

// Colour with byte channels and alpha 0-255; alpha 255 is opaque.
struct Color4B {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    // Defaults to 0, so Color4B() is transparent, not opaque black.
    unsigned char a = 0;

    Color4B() = default;
    Color4B(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Alpha defaults to 255, so converting an RGB colour gives an opaque one.
    explicit Color4B(const Color3B& color, unsigned char alpha = 255) : r(color.r), g(color.g), b(color.b), a(alpha) {}
    explicit Color4B(const Color4F& color);

    void set(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }

    bool operator==(const Color4B& right) const { return r == right.r && g == right.g && b == right.b && a == right.a; }
    // Example: Color4B(255, 0, 0, 128) does not equal an RGB red, because its alpha is not 255.
    // Otherwise the alpha is dropped and r, g and b are compared.
    bool operator==(const Color3B& right) const { return a == 255 && Color3B(*this) == right; }
    bool operator==(const Color4F& right) const;
    bool operator!=(const Color4B& right) const { return !(*this == right); }
    bool operator!=(const Color3B& right) const { return !(*this == right); }
    bool operator!=(const Color4F& right) const { return !(*this == right); }

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B BLUE;
    static const Color4B GREEN;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

// Colour with float channels 0-1.
struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    Color4F() = default;
    Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    explicit Color4F(const Color3B& color, float alpha = 1.0f);
    explicit Color4F(const Color4B& color);

    // Alpha is checked too, so only transparent black counts as zero. Opaque black does not.
    bool isZero() const { return r == 0.0f && g == 0.0f && b == 0.0f && a == 0.0f; }

    bool operator==(const Color4F& right) const { return r == right.r && g == right.g && b == right.b && a == right.a; }
    // The RGB colour is converted with the default alpha 1.0f. That makes the alpha test and the
    // converted alpha agree.
    bool operator==(const Color3B& right) const { return a == 1.0f && Color4F(right) == *this; }
    // The bytes go through the Color4F(const Color4B&) conversion, then all four channels are
    // compared exactly as floats.
    bool operator==(const Color4B& right) const { return Color4F(right) == *this; }
    bool operator!=(const Color4F& right) const { return !(*this == right); }
    bool operator!=(const Color3B& right) const { return !(*this == right); }
    bool operator!=(const Color4B& right) const { return !(*this == right); }

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F BLUE;
    static const Color4F GREEN;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

// The alpha channel is discarded.
inline Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}
// This calls Color4B's operator with the operands swapped, which applies the alpha == 255 rule.
inline bool Color3B::operator==(const Color4B& right) const {
    return right == *this;
}
inline bool Color3B::operator==(const Color4F& right) const {
    return right == *this;
}
// This calls Color4F's operator, which converts the byte colour and compares floats.
inline bool Color4B::operator==(const Color4F& right) const {
    return right == *this;
}

} // namespace cocos2d
