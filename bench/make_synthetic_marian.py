#!/usr/bin/python3
"""Writes a translation model folder in the Marian export layout with random
weights and the shapes and compute of a Marian-base model, for timing.

Encoder and decoder are 6 post-LN transformer layers each (width 512, 8
heads, feed-forward 2048, swish), with scaled embeddings, sinusoidal
positions, padding and causal mask biases and an untied output projection
over the vocabulary. decoder_model.onnx takes no past (every step recomputes
the prefix) and returns its keys and values; decoder_with_past_model.onnx
continues from them one token a step, as in the cache-enabled public exports;
decoder_model_merged.onnx holds both in one graph behind use_cache_branch,
with the weights they share stored once, as in the merged public exports (the
two decoders are made from the same weights for that). With --int8 the
matrix products use int8 weights with dynamically quantised activations
(DynamicQuantizeLinear + MatMulInteger) and the embeddings are int8 too, as
in the quantised exports.

The end-of-sentence logit is pushed far down, so every translation runs to
the length cap. The answer depends on the source: a term added to the
logits of the target's letter pieces is a sine of the mean of the first
layer's cross-attention keys (which the source decides) and of the position,
so another sentence gives another translation and no later leg of a chain
through English is answered from the packs' recent translations. source.spm/target.spm are trained on single letters:
"abcdefghijklmnopqr" is 19 pieces (a word mark and 18
letters), 20 tokens with the end mark.

Usage: make_synthetic_marian.py FOLDER [--int8] [--vocab V] [--layers N]
"""
import argparse
import json
import math
import os
import subprocess

import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

# The tokeniser training of the test models.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "translation"))
from make_marian_pair import merge_decoders, train  # noqa: E402

D, H, FFN = 512, 8, 2048
DH = D // H
MAXPOS = 512


class Graph:
    def __init__(self, int8, rng):
        self.nodes, self.inits, self.n, self.int8, self.rng = [], [], 0, int8, rng

    def name(self, base):
        self.n += 1
        return f"{base}_{self.n}"

    def const(self, array, base="c"):
        name = self.name(base)
        self.inits.append(numpy_helper.from_array(array, name))
        return name

    def ints(self, values):
        return self.const(np.array(values, dtype=np.int64), "i")

    def op(self, kind, inputs, **attrs):
        out = self.name(kind.lower())
        self.nodes.append(helper.make_node(kind, inputs, [out], **attrs))
        return out

    def op2(self, kind, inputs, count, **attrs):
        outs = [self.name(kind.lower()) for _ in range(count)]
        self.nodes.append(helper.make_node(kind, inputs, outs, **attrs))
        return outs

    def skip_linear(self, fan_in, fan_out):
        """Draws what linear() draws, so that a graph leaving one out keeps
        the weights of the next ones the same as a graph that has it."""
        self.rng.standard_normal((fan_in, fan_out))
        self.rng.standard_normal(fan_out)

    def linear(self, x, fan_in, fan_out, bias=None):
        w = (self.rng.standard_normal((fan_in, fan_out)) / math.sqrt(fan_in)).astype(np.float32)
        b = bias if bias is not None else (self.rng.standard_normal(fan_out) * 0.02).astype(np.float32)
        if not self.int8:
            y = self.op("MatMul", [x, self.const(w, "w")])
        else:
            scale = np.float32(np.abs(w).max() / 127.0)
            wq = np.clip(np.round(w / scale), -127, 127).astype(np.int8)
            xq, xs, xz = self.op2("DynamicQuantizeLinear", [x], 3)
            acc = self.op("MatMulInteger", [xq, self.const(wq, "wq"), xz, self.const(np.array(0, dtype=np.int8), "wz")])
            y = self.op("Mul", [self.op("Cast", [acc], to=TensorProto.FLOAT), self.op("Mul", [xs, self.const(np.array(scale, dtype=np.float32), "ws")])])
        return self.op("Add", [y, self.const(b, "b")])

    def norm(self, x):
        return self.op("LayerNormalization", [x, self.const(np.ones(D, np.float32), "g"), self.const(np.zeros(D, np.float32), "beta")],
                       axis=-1, epsilon=1e-5)

    def heads(self, x):  # [B,T,D] -> [B,H,T,DH]
        return self.op("Transpose", [self.op("Reshape", [x, self.ints([0, 0, H, DH])])], perm=[0, 2, 1, 3])

    def keys_values(self, memory):  # [B,S,D] -> two [B,H,S,DH]
        return self.heads(self.linear(memory, D, D)), self.heads(self.linear(memory, D, D))

    def attention(self, x, memory, bias, kv=None):
        q = self.heads(self.linear(x, D, D))
        k, v = kv if kv is not None else self.keys_values(memory)
        scores = self.op("Mul", [self.op("MatMul", [q, self.op("Transpose", [k], perm=[0, 1, 3, 2])]),
                                 self.const(np.array(1.0 / math.sqrt(DH), np.float32), "s")])
        weights = self.op("Softmax", [self.op("Add", [scores, bias]) if bias is not None else scores], axis=-1)
        context = self.op("Transpose", [self.op("MatMul", [weights, v])], perm=[0, 2, 1, 3])
        return self.linear(self.op("Reshape", [context, self.ints([0, 0, D])]), D, D)

    def ffn(self, x):
        h = self.linear(x, D, FFN)
        h = self.op("Mul", [h, self.op("Sigmoid", [h])])  # swish
        return self.linear(h, FFN, D)

    def embed(self, ids, vocab, positions, offset=None):
        table = (self.rng.standard_normal((vocab, D)) * 0.02).astype(np.float32)
        if self.int8:
            scale = np.float32(np.abs(table).max() / 127.0)
            quantised = np.clip(np.round(table / scale), -127, 127).astype(np.int8)
            rows = self.op("DequantizeLinear", [self.op("Gather", [self.const(quantised, "embq"), ids]),
                                                self.const(np.array(scale, np.float32), "embs"),
                                                self.const(np.array(0, np.int8), "embz")])
        else:
            rows = self.op("Gather", [self.const(table, "emb"), ids])
        x = self.op("Mul", [rows, self.const(np.array(math.sqrt(D), np.float32), "es")])
        length = self.op("Slice", [self.op("Shape", [ids]), self.ints([1]), self.ints([2])])
        start = offset if offset is not None else self.ints([0])
        end = self.op("Add", [start, length])
        return self.op("Add", [x, self.op("Slice", [positions, start, end, self.ints([0])])]), length

    def padding_bias(self, mask):  # int64 [B,S] -> float [B,1,1,S]
        m = self.op("Cast", [mask], to=TensorProto.FLOAT)
        neg = self.op("Mul", [self.op("Sub", [self.const(np.array(1.0, np.float32), "one"), m]), self.const(np.array(-1e9, np.float32), "ninf")])
        return self.op("Unsqueeze", [neg, self.ints([1, 2])])


def sinusoids():
    pos = np.arange(MAXPOS)[:, None]
    i = np.arange(D // 2)[None, :]
    angle = pos / np.power(10000, 2 * i / D)
    return np.concatenate([np.sin(angle), np.cos(angle)], axis=1).astype(np.float32)


def save(g, inputs, outputs, path):
    save_graph(helper.make_graph(g.nodes, "g", inputs, outputs, g.inits), path)


def save_graph(graph, path):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 17)])
    model.ir_version = 8
    onnx.save(model, path, save_as_external_data=False)


def spm(folder, name):
    return train(folder, name, [" ".join("abcdefghijklmnopqrstuvwxyz")] * 20)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--int8", action="store_true")
    parser.add_argument("--vocab", type=int, default=65001)
    parser.add_argument("--layers", type=int, default=6)
    args = parser.parse_args()
    folder, V = args.folder, args.vocab
    os.makedirs(folder, exist_ok=True)
    rng = np.random.default_rng(7)

    vocab = {"</s>": 0, "<unk>": 1}
    for piece in spm(folder, "source") + spm(folder, "target"):
        if piece not in vocab and piece not in ("<unk>", "<s>", "</s>"):
            vocab[piece] = len(vocab)
    while len(vocab) < V - 1:
        vocab[f"\u2581w{len(vocab)}"] = len(vocab)
    vocab["<pad>"] = V - 1
    with open(os.path.join(folder, "vocab.json"), "w") as f:
        json.dump(vocab, f)
    with open(os.path.join(folder, "config.json"), "w") as f:
        json.dump({"vocab_size": V, "d_model": D, "pad_token_id": V - 1, "decoder_start_token_id": V - 1,
                   "eos_token_id": 0, "bad_words_ids": [[V - 1]], "max_length": 512}, f)

    pos = sinusoids()
    # Encoder.
    g = Graph(args.int8, rng)
    positions = g.const(pos, "pos")
    x, _ = g.embed("input_ids", V, positions)
    bias = g.padding_bias("attention_mask")
    for _ in range(args.layers):
        x = g.norm(g.op("Add", [x, g.attention(x, x, bias)]))
        x = g.norm(g.op("Add", [x, g.ffn(x)]))
    g.nodes.append(helper.make_node("Identity", [x], ["last_hidden_state"]))
    save(g, [helper.make_tensor_value_info("input_ids", TensorProto.INT64, ["batch_size", "encoder_sequence_length"]),
             helper.make_tensor_value_info("attention_mask", TensorProto.INT64, ["batch_size", "encoder_sequence_length"])],
         [helper.make_tensor_value_info("last_hidden_state", TensorProto.FLOAT, ["batch_size", "encoder_sequence_length", D])],
         os.path.join(folder, "encoder_model.onnx"))

    # Letter pieces of the target, where the source-dependent term goes.
    letters = np.zeros(V, np.float32)
    for piece in spm(folder, "target"):
        if piece in vocab and piece not in ("<unk>", "<s>", "</s>"):
            letters[vocab[piece]] = 1.0
    freq = np.random.default_rng(3).uniform(0.5, 1.0, V).astype(np.float32)

    # Decoder (no past), which also returns its past, and the decoder that
    # continues from it one token at a time; both from the same weights.
    decoders = []
    for with_past in (False, True):
        g = Graph(args.int8, np.random.default_rng(11))
        positions = g.const(pos, "pos")
        cross = g.padding_bias("encoder_attention_mask")
        inputs = [helper.make_tensor_value_info("encoder_attention_mask", TensorProto.INT64, ["batch_size", "encoder_sequence_length"]),
                  helper.make_tensor_value_info("input_ids", TensorProto.INT64, ["batch_size", "decoder_sequence_length"])]
        outputs = []
        heads_shape = lambda length: ["batch_size", H, length, DH]
        if with_past:
            past_length = g.op("Slice", [g.op("Shape", ["past_key_values.0.decoder.key"]), g.ints([2]), g.ints([3])])
            y, _ = g.embed("input_ids", V, positions, past_length)
            causal = None  # one new token sees the whole past
        else:
            inputs.append(helper.make_tensor_value_info("encoder_hidden_states", TensorProto.FLOAT, ["batch_size", "encoder_sequence_length", D]))
            y, length = g.embed("input_ids", V, positions)
            square = g.op("Concat", [length, length], axis=0)
            ones = g.op("ConstantOfShape", [square], value=helper.make_tensor("v", TensorProto.FLOAT, [1], [1.0]))
            lower = g.op("Trilu", [ones], upper=0)
            causal = g.op("Mul", [g.op("Sub", [g.const(np.array(1.0, np.float32), "one"), lower]), g.const(np.array(-1e9, np.float32), "ninf")])
        for layer in range(args.layers):
            names = {part: f"{part}.{layer}.{side}.{kind}" for part in ("past_key_values", "present")
                     for side in ("decoder", "encoder") for kind in ("key", "value")}
            k, v = g.keys_values(y)
            if with_past:
                for side, kind in (("decoder", "key"), ("decoder", "value"), ("encoder", "key"), ("encoder", "value")):
                    length_name = "past_decoder_sequence_length" if side == "decoder" else "encoder_sequence_length"
                    inputs.append(helper.make_tensor_value_info(f"past_key_values.{layer}.{side}.{kind}", TensorProto.FLOAT, heads_shape(length_name)))
                k = g.op("Concat", [f"past_key_values.{layer}.decoder.key", k], axis=2)
                v = g.op("Concat", [f"past_key_values.{layer}.decoder.value", v], axis=2)
                cross_kv = (f"past_key_values.{layer}.encoder.key", f"past_key_values.{layer}.encoder.value")
                g.skip_linear(D, D)
                g.skip_linear(D, D)
            else:
                cross_kv = g.keys_values("encoder_hidden_states")
                for name, value in ((f"present.{layer}.encoder.key", cross_kv[0]), (f"present.{layer}.encoder.value", cross_kv[1])):
                    g.nodes.append(helper.make_node("Identity", [value], [name]))
                    outputs.append(helper.make_tensor_value_info(name, TensorProto.FLOAT, heads_shape("encoder_sequence_length")))
            for name, value in ((f"present.{layer}.decoder.key", k), (f"present.{layer}.decoder.value", v)):
                g.nodes.append(helper.make_node("Identity", [value], [name]))
                outputs.append(helper.make_tensor_value_info(name, TensorProto.FLOAT, heads_shape("present_length")))
            y = g.norm(g.op("Add", [y, g.attention(y, None, causal, (k, v))]))
            y = g.norm(g.op("Add", [y, g.attention(y, None, cross, cross_kv)]))
            y = g.norm(g.op("Add", [y, g.ffn(y)]))
        head_bias = np.zeros(V, np.float32)
        head_bias[0] = -1e4  # never end early: every run goes to the cap
        logits = g.linear(y, D, V, bias=head_bias)
        # The source's mark: the mean of the first layer's cross-attention
        # keys, and the positions of the rows.
        keys = "past_key_values.0.encoder.key" if with_past else "present.0.encoder.key"
        mark = g.op("ReduceMean", [keys], keepdims=0)
        if with_past:
            rows = g.op("Cast", [past_length], to=TensorProto.FLOAT)
        else:
            rows = g.op("Cast", [g.op("Range", [g.ints(0), g.op("Squeeze", [length]), g.ints(1)])], to=TensorProto.FLOAT)
        phase = g.op("Add", [g.op("Mul", [mark, g.const(np.array(1e4, np.float32), "ms")]),
                             g.op("Mul", [rows, g.const(np.array(0.37, np.float32), "rs")])])
        waves = g.op("Sin", [g.op("Mul", [g.op("Unsqueeze", [phase, g.ints([1])]), g.const(freq[None, :], "freq")])])
        logits = g.op("Add", [logits, g.op("Mul", [waves, g.const(letters * 50.0, "letters")])])
        g.nodes.append(helper.make_node("Identity", [logits], ["logits"]))
        outputs.insert(0, helper.make_tensor_value_info("logits", TensorProto.FLOAT, ["batch_size", "decoder_sequence_length", V]))
        graph = helper.make_graph(g.nodes, "g", inputs, outputs, g.inits)
        save_graph(graph, os.path.join(folder, "decoder_with_past_model.onnx" if with_past else "decoder_model.onnx"))
        decoders.append(graph)
    save_graph(merge_decoders(*decoders), os.path.join(folder, "decoder_model_merged.onnx"))

    pieces = subprocess.run(["spm_encode", "--model=" + os.path.join(folder, "source.spm"), "--output_format=piece"],
                            input="abcdefghijklmnopqr\n", check=True, capture_output=True,
                            text=True).stdout.split()
    assert len(pieces) == 19 and all(p in vocab for p in pieces), pieces


if __name__ == "__main__":
    main()
