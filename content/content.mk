# Question bank, pictures and sign page -> build/content (copied into dist/ by the page build).
#   make content                         build with the sample bank
#   make content BANK=/path/bank.json BANK_IMAGES=/path/images   build with another master bank
#   make validate-bank BANK=...          check a master bank on its own
.PHONY: content test-content bench-content validate-bank FORCE

SAMPLE_DIR := build/sample
BANK ?= $(SAMPLE_DIR)/bank.json
BANK_IMAGES ?= $(SAMPLE_DIR)/images
CONTENT_DIR := build/content
# Every sign drawing on one picture, with its number and name, to look them over at once.
SIGN_SHEET := build/sign-sheet.png
IMAGE_SIZES := web/bank/imageSizes.generated.ts
# Stamps live outside the content folder, which is published as is.
STAMPS := build/content-stamps
CONTENT_LIB := $(wildcard content/lib/*.ts) content/data/signs.txt
REFERENCE_DATA := $(wildcard web/reference/*.ts)

content: setup $(STAMPS)/bank.stamp

# Outputs removed by hand are rebuilt: forget the stamps that vouch for them.
ifeq ($(wildcard $(IMAGE_SIZES)),)
$(shell rm -f $(STAMPS)/bank.stamp)
endif
ifeq ($(wildcard $(CONTENT_DIR)/barcha.json),)
$(shell rm -f $(STAMPS)/bank.stamp)
endif
ifeq ($(wildcard $(CONTENT_DIR)/belgilar/belgilar.html),)
$(shell rm -f $(STAMPS)/static.stamp)
endif
ifeq ($(wildcard $(SIGN_SHEET)),)
$(shell rm -f $(STAMPS)/static.stamp)
endif

# The sample bank: questions from the reference facts and sign list, with their drawn pictures.
$(SAMPLE_DIR)/bank.json: content/sample/generate.ts content/sample/facts.ts content/sample/pictures.ts content/sample/texts.ts $(CONTENT_LIB) $(REFERENCE_DATA) | setup
	npx tsx content/sample/generate.ts $(SAMPLE_DIR)

# Sign page, root pictures and the sign sheet do not depend on the bank.
$(STAMPS)/static.stamp: content/buildSignPageAndPictures.ts $(CONTENT_LIB) | setup
	npx tsx content/buildSignPageAndPictures.ts $(CONTENT_DIR) $(SIGN_SHEET)
	@mkdir -p $(@D) && touch $@

# Which bank and picture folder the last build used; rewritten only when they change, so
# switching banks rebuilds even when the other bank's files are older than the last build.
BANK_SOURCE := $(STAMPS)/bank-source
$(BANK_SOURCE): FORCE
	@mkdir -p $(@D)
	@echo '$(abspath $(BANK)) $(abspath $(BANK_IMAGES))' | cmp -s - $@ || echo '$(abspath $(BANK)) $(abspath $(BANK_IMAGES))' > $@

# Every question file, the pictures and the size table, then the full check of bank and files.
$(STAMPS)/bank.stamp: $(BANK) $(BANK_SOURCE) $(wildcard $(BANK_IMAGES)/*) content/buildQuestionFiles.ts content/validate.ts $(STAMPS)/static.stamp $(CONTENT_LIB)
	npx tsx content/buildQuestionFiles.ts --bank $(BANK) --images $(BANK_IMAGES) --out $(CONTENT_DIR) --sizes $(IMAGE_SIZES)
	npx tsx content/validate.ts --bank $(BANK) --dir $(CONTENT_DIR)
	@mkdir -p $(@D) && touch $@

# A picture the generator dropped while rebuilding the sample is no longer an input.
$(BANK_IMAGES)/%: ;

$(IMAGE_SIZES): $(STAMPS)/bank.stamp

validate-bank: setup
	npx tsx content/validate.ts --bank $(BANK) --images $(BANK_IMAGES)

test-content: setup content
	npx tsx content/validate.ts --bank $(BANK) --dir $(CONTENT_DIR)
	npx vitest run --config content/vitest.config.ts

bench-content: setup content web
	npx tsx content/bench.ts
