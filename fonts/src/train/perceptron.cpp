#include "train/perceptron.h"

#include "recognition/engine/network.h"

#include <Eigen/Core>

#include <numbers>

namespace dov::fonts {
namespace {

using Matrix = Eigen::MatrixXf;
using Vector = Eigen::VectorXf;

constexpr int kBatch = 256;
constexpr float kPeakRate = 0.006F;
constexpr float kWeightDecay = 0.01F;

// The engine takes a sample of 256 for 1, so a weight or a bias of 1 is stored as 4096, and 16 bits
// hold just under 8.
constexpr float kUnit = static_cast<float>(ocr::kSumPerUnit) / ocr::kBiasScale;
constexpr float kLimit = 32767 / kUnit;
constexpr float kInk = ocr::kInkSample / 256.0F;

// The engine accepts an output from 0.2 on, which would be a guess if outputs were probabilities.
// They are trained to lie this much lower on the logistic curve, so that 0.2 means 90% sure.
constexpr float kCaution = 3.6F;

// Learning is much faster when the inputs of a layer are taken as differences from their mean.
constexpr float kMeanInk = 0.35F;
constexpr float kMeanActivation = 0.5F;

// The Adam optimiser: steps of like size, whatever the size of the gradient.
class Adam {
public:
    Adam(int rows, int columns) : mean_(Matrix::Zero(rows, columns)), square_(mean_) {}

    Matrix step(const Matrix& gradient, float rate) {
        mean_ += 0.1F * (gradient - mean_);
        // The small term keeps the average out of the slow subnormal numbers.
        square_.array() += 0.01F * (gradient.array().square() + 1e-12F - square_.array());
        return -rate * (mean_.array() * square_.array().rsqrt()).matrix();
    }

private:
    Matrix mean_;
    Matrix square_;
};

class DenseLayer {
public:
    DenseLayer(int inputs, int outputs, float meanInput, Random& random)
        : meanInput_(meanInput), weights_(outputs, inputs), weightSteps_(outputs, inputs),
          biasSteps_(outputs, 1) {
        const float deviation = 3 / std::sqrt(static_cast<float>(inputs));
        for (float& weight : weights_.reshaped()) {
            weight = random.normal(0, deviation);
        }
        biases_ = -meanInput * weights_.rowwise().sum();
    }

    // One example in each column.
    [[nodiscard]] Matrix forward(const Matrix& input, float shift) const {
        Matrix sums = weights_ * input;
        sums.colwise() += (biases_.array() + shift).matrix();
        return (1 + (-sums.array().max(-20).min(20)).exp()).inverse().matrix();
    }

    // From the loss's gradient at this layer's sums, to that at the sums of the layer before it.
    [[nodiscard]] Matrix backward(const Matrix& input, const Matrix& error) const {
        return ((weights_.transpose() * error).array() * input.array() * (1 - input.array()))
            .matrix();
    }

    void learn(const Matrix& input, const Matrix& error, float rate) {
        const Vector biasGradient = error.rowwise().sum();
        Matrix gradient = error * input.transpose();
        gradient.colwise() -= meanInput_ * biasGradient;
        const Matrix change = weightSteps_.step(gradient, rate) - rate * kWeightDecay * weights_;
        weights_ = (weights_ + change).cwiseMax(-kLimit).cwiseMin(kLimit);
        biases_ += biasSteps_.step(biasGradient, rate) - meanInput_ * change.rowwise().sum();

        // What a bias cannot hold goes into the weights, which add as much for a mean input.
        const Vector held = biases_.cwiseMax(-kLimit).cwiseMin(kLimit);
        weights_.colwise() += (biases_ - held) / (meanInput_ * static_cast<float>(weights_.cols()));
        biases_ = held;
    }

    [[nodiscard]] ocr::Layer quantised() const {
        const auto quantise = [](float value) {
            return static_cast<int16_t>(std::lround(std::clamp(value, -kLimit, kLimit) * kUnit));
        };
        ocr::Layer layer{.output = {static_cast<int>(biases_.size()), 1}};
        for (Eigen::Index output = 0; output < biases_.size(); ++output) {
            layer.biases.push_back(quantise(biases_[output]));
            for (const float weight : weights_.row(output)) {
                layer.weights.push_back(quantise(weight));
            }
        }
        return layer;
    }

private:
    float meanInput_;
    Matrix weights_;
    Vector biases_;
    Adam weightSteps_;
    Adam biasSteps_;
};

// Each output learns on its own whether the cell shows its character, so all can say no.
void LearnBatch(std::vector<DenseLayer>& layers, int inputs, std::span<const Example> batch,
                float rate) {
    std::vector<Matrix> values(1);
    values[0].resize(inputs, kBatch);
    float* input = values[0].data();
    for (const Example& example : batch) {
        for (size_t pixel = 0; pixel < static_cast<size_t>(inputs); ++pixel) {
            *input++ = kInk * static_cast<float>(example.ink[pixel]);
        }
    }
    for (const DenseLayer& layer : layers) {
        values.push_back(layer.forward(values.back(), &layer == &layers.back() ? kCaution : 0));
    }

    Matrix error = values.back();
    for (int column = 0; const Example& example : batch) {
        if (example.label != Example::kNoClass) {
            error(example.label, column) -= 1;
        }
        ++column;
    }
    for (size_t i = layers.size(); i-- > 0;) {
        Matrix earlier = i > 0 ? layers[i].backward(values[i], error) : Matrix();
        layers[i].learn(values[i], error, rate);
        error = std::move(earlier);
    }
}

// Rises quickly, then falls to nothing.
float RateAt(float progress) {
    return kPeakRate *
           std::min(progress / 0.02F, (1 + std::cos(std::numbers::pi_v<float> * progress)) / 2);
}

} // namespace

std::vector<ocr::Layer> TrainLayers(ocr::CellSize cell, int classes, const Schedule& schedule,
                                    std::vector<Example> examples) {
    Random random(schedule.seed);
    std::vector<DenseLayer> layers;
    int inputs = cell.area();
    for (const int units : schedule.hiddenLayers) {
        layers.emplace_back(inputs, units, layers.empty() ? kMeanInk : kMeanActivation, random);
        inputs = units;
    }
    layers.emplace_back(inputs, classes, kMeanActivation, random);

    const size_t batches = examples.size() / kBatch;
    const size_t steps = batches * static_cast<size_t>(schedule.epochs);
    for (size_t step = 0; step < steps; ++step) {
        if (step % batches == 0) {
            for (size_t left = examples.size(); left > 1; --left) {
                std::swap(examples[left - 1], examples[random.below(left)]);
            }
        }
        LearnBatch(layers, cell.area(),
                   std::span(examples).subspan(step % batches * kBatch, kBatch),
                   RateAt(static_cast<float>(step) / static_cast<float>(steps)));
    }

    std::vector<ocr::Layer> trained(layers.size());
    std::transform(layers.begin(), layers.end(), trained.begin(),
                   std::mem_fn(&DenseLayer::quantised));
    return trained;
}

} // namespace dov::fonts
