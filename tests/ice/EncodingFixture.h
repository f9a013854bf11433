// A communicator speaking encoding 1.0, as every peer does, with helpers that write a
// value to bytes and read one back.
#pragma once

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class EncodingFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        communicator_ = Ice::initialize(init);
    }
    void TearDown() override { communicator_->destroy(); }

    template <class T> std::vector<Ice::Byte> encode(const T& value)
    {
        Ice::OutputStream out(communicator_, Ice::Encoding_1_0);
        out.write(value);
        std::vector<Ice::Byte> bytes;
        out.finished(bytes);
        return bytes;
    }

    template <class T> T decode(const std::vector<Ice::Byte>& bytes)
    {
        Ice::InputStream in(communicator_, Ice::Encoding_1_0, bytes);
        T value;
        in.read(value);
        return value;
    }

    // A sequence that announces `count` elements in its five-byte size field, followed by
    // `bodyBytes` zero bytes.
    static std::vector<Ice::Byte> announce(Ice::Int count, size_t bodyBytes)
    {
        std::vector<Ice::Byte> b = {0xFF};
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<Ice::Byte>(count >> (8 * i)));
        b.resize(b.size() + bodyBytes, 0);
        return b;
    }

    // An enumeration of `count` values: the last value travels both ways, `count` itself is
    // refused when read, and when written wherever the type can hold it: an enumeration
    // holds only the values its enumerators' bits span, so with a power-of-two count the
    // value `count` cannot exist in a program, let alone reach a sender.
    struct EnumBound {
        std::string name;
        int count;
        std::function<void(int)> write;
        std::function<void(const std::vector<Ice::Byte>&)> read;
    };
    template <class E> EnumBound enumBound(const char* name, int count, E)
    {
        return EnumBound{name, count,
                         [this](int v) {
                             Ice::OutputStream out(communicator_, Ice::Encoding_1_0);
                             out.write(static_cast<E>(v));
                         },
                         [this](const std::vector<Ice::Byte>& b) { decode<E>(b); }};
    }
    static void expectEnumBounds(const std::vector<EnumBound>& cases)
    {
        for (const EnumBound& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_NO_THROW(c.write(c.count - 1));
            EXPECT_NO_THROW(c.read({static_cast<Ice::Byte>(c.count - 1)}));
            if ((c.count & (c.count - 1)) != 0) {
                EXPECT_THROW(c.write(c.count), Ice::MarshalException);
            }
            EXPECT_THROW(c.read({static_cast<Ice::Byte>(c.count)}), Ice::MarshalException);
        }
    }

    Ice::CommunicatorPtr communicator_;
};
