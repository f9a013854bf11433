// A communicator speaking encoding 1.0, as every peer does, with helpers that write a
// value to bytes and read one back.
#pragma once

#include <Ice/Ice.h>
#include <gtest/gtest.h>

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

    Ice::CommunicatorPtr communicator_;
};
